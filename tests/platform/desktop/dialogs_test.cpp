// The system dialogs on a real (virtual) desktop: a private X server and CUPS scheduler, and a
// "player" that finds the dialog window and answers it with key presses (xdotool), as a person
// at the keyboard would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/display/shape.h"
#include "platform/os/os_settings.h"
#include "platform/os/print_job.h"
#include "platform/os/save_dialog.h"
#include "support/cupsd_server.h"
#include "support/temp_folder.h"
#include "support/xvfb.h"

using testing_support::CupsdServer;
using testing_support::runCommand;
namespace fs = std::filesystem;

namespace {

// Presses keys in the window titled `title` whenever it shows, until stopped. A dialog still open
// after half a minute is killed, which ends the test program rather than leaving it hanging.
class Player {
 public:
  Player(std::string title, std::string keys)
      : thread_([this, search = "xdotool search --onlyvisible --name '^" + title + "$'", keys = std::move(keys)] {
          auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
          while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            std::optional<std::string> window = runCommand(search, 5);
            if (window && !window->empty()) {
              seen_ = true;
              // Give the dialog a moment to fill in (the printer list comes from CUPS), as a person would.
              std::this_thread::sleep_for(std::chrono::seconds(2));
              runCommand("xdotool windowfocus --sync " + window->substr(0, window->find('\n')) + " key " + keys, 5);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
          }
          if (!stop_) runCommand(search + " windowkill", 5);
        }) {}
  ~Player() { finish(); }

  // Stops the player; true when the window had shown.
  bool finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<bool> seen_ = false;
  std::thread thread_;
};

class DesktopDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = std::make_unique<testing_support::Xvfb>("1024x768x24");
    ASSERT_TRUE(display_->running()) << "Xvfb did not start";
    server_ = std::make_unique<CupsdServer>(std::vector<CupsdServer::Queue>{{.name = "desk"}});
    homeFolder_ = std::make_unique<testing_support::TempFolder>("odelia-dialogs");
    home_ = homeFolder_->path();
    fs::create_directories(home_ / "config");
    std::ofstream(home_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << pictures().string() << "\"\nXDG_DOCUMENTS_DIR=\"" << documents().string() << "\"\n";
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
  }
  static void TearDownTestSuite() {
    server_.reset();
    display_.reset();
    homeFolder_.reset();
  }
  void SetUp() override {
    platform::OsSettings::get().cupsServer = server_->socket();
    for (const fs::path& folder : {pictures(), documents()}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
  }
  static fs::path pictures() { return home_ / "Pictures"; }
  static fs::path documents() { return home_ / "Documents"; }
  static std::shared_ptr<platform::Shape> square() {
    auto shape = std::make_shared<platform::Shape>();
    shape->fillRect({0, 0, 800, 600}, 0x203040);
    return shape;
  }

  static std::unique_ptr<testing_support::Xvfb> display_;
  static std::unique_ptr<CupsdServer> server_;
  static std::unique_ptr<testing_support::TempFolder> homeFolder_;
  static fs::path home_;
  const std::vector<uint8_t> bytes_{0xFF, 0xD8, 0xFF, 0xD9};
};

std::unique_ptr<testing_support::Xvfb> DesktopDialogs::display_;
std::unique_ptr<CupsdServer> DesktopDialogs::server_;
std::unique_ptr<testing_support::TempFolder> DesktopDialogs::homeFolder_;
fs::path DesktopDialogs::home_;

}  // namespace

TEST_F(DesktopDialogs, TheSaveDialogProposesTheNameInPicturesAndReturnSavesThere) {
  Player player("Save", "Return");
  platform::SaveOutcome outcome = platform::offerFileSave(bytes_, "odelia_big_day.jpg");
  ASSERT_TRUE(player.finish()) << "no dialog showed";
  EXPECT_EQ(outcome, platform::SaveOutcome::Saved);
  std::ifstream in(pictures() / "odelia_big_day.jpg", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes_);
}

TEST_F(DesktopDialogs, EscapeCancelsTheSaveAndWritesNothing) {
  Player player("Save", "Escape");
  platform::SaveOutcome outcome = platform::offerFileSave(bytes_, "odelia_big_day.jpg");
  ASSERT_TRUE(player.finish()) << "no dialog showed";
  EXPECT_EQ(outcome, platform::SaveOutcome::Cancelled);
  EXPECT_TRUE(fs::is_empty(pictures()));
}

TEST_F(DesktopDialogs, ReturnInThePrintDialogPrintsOnTheDefaultPrinter) {
  size_t before = server_->documents().size();
  platform::PrintJob job;
  Player player("Print", "Return");
  bool accepted = job.start();
  ASSERT_TRUE(player.finish()) << "no dialog showed";
  ASSERT_TRUE(accepted);
  EXPECT_EQ(job.orientation(), "portrait");
  job.addBitmapPage(*square(), {0, 0, 800, 600});
  job.send();
  EXPECT_EQ(server_->documents().size(), before + 1);
}

TEST_F(DesktopDialogs, EscapeCancelsThePrint) {
  size_t before = server_->documents().size();
  platform::PrintJob job;
  Player player("Print", "Escape");
  bool accepted = job.start();
  ASSERT_TRUE(player.finish()) << "no dialog showed";
  EXPECT_FALSE(accepted);
  EXPECT_EQ(server_->documents().size(), before);
}

TEST_F(DesktopDialogs, PrintToFileWritesOurPdfWhereTheDialogSays) {
  platform::PrintJob job;
  // Into the printer list, up from the default printer to "Print to File", print.
  Player player("Print", "Tab Up Return");
  bool accepted = job.start();
  ASSERT_TRUE(player.finish()) << "no dialog showed";
  ASSERT_TRUE(accepted);
  job.addBitmapPage(*square(), {0, 0, 800, 600});
  job.send();
  EXPECT_EQ(CupsdServer::pageCount((documents() / "output.pdf").string()), "1");
}

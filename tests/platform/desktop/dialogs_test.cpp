// The system dialogs on a real (virtual) desktop: a private X server and CUPS scheduler, and a
// "player" that finds the dialog window and answers it with key presses (xdotool), as a person
// at the keyboard would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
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

using testing_support::CupsdServer;
using testing_support::runCommand;
namespace fs = std::filesystem;

namespace {

// An X server on a free display, its number announced through a pipe; killed at the end.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int announce[2];
    if (pipe(announce) != 0) throw std::runtime_error("Xvfb: no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(announce[0]);
      std::string fd = std::to_string(announce[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(announce[1]);
    char number[16] = {};
    ssize_t n = read(announce[0], number, sizeof number - 1);
    close(announce[0]);
    if (n <= 0) throw std::runtime_error("Xvfb did not start (is it installed?)");
    name_ = ":" + std::string(number, strcspn(number, "\n"));
  }
  ~VirtualDisplay() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Keeps pressing a key in the window titled `title` whenever it shows, until stopped.
class Player {
 public:
  Player(std::string title, std::string keyName)
      : thread_([this, title = std::move(title), keyName = std::move(keyName)] {
          auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
          while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            std::optional<std::string> window = runCommand("xdotool search --onlyvisible --name '^" + title + "$'", 5);
            if (window && !window->empty()) {
              std::string id = window->substr(0, window->find('\n'));
              if (runCommand("xdotool windowfocus --sync " + id + " key " + keyName, 5)) ++presses_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
          }
        }) {}
  ~Player() {
    stop_ = true;
    thread_.join();
  }
  int presses() const { return presses_; }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<int> presses_ = 0;
  std::thread thread_;
};

class DesktopDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = std::make_unique<VirtualDisplay>();
    server_ = std::make_unique<CupsdServer>(std::vector<CupsdServer::Queue>{{.name = "desk"}});
    home_ = fs::temp_directory_path() / ("odelia-desktop-" + std::to_string(getpid()));
    fs::create_directories(home_ / "config");
    std::ofstream(home_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << pictures().string() << "\"\nXDG_DOCUMENTS_DIR=\"" << documents().string() << "\"\n";
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("CUPS_SERVER", server_->socket().c_str(), 1);
    platform::OsSettings::get().cupsServer = server_->socket();
  }
  static void TearDownTestSuite() {
    server_.reset();
    display_.reset();
    fs::remove_all(home_);
  }
  void SetUp() override {
    for (const fs::path& folder : {pictures(), documents()}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
  }
  static fs::path pictures() { return home_ / "Pictures"; }
  static fs::path documents() { return home_ / "Documents"; }

  static std::unique_ptr<VirtualDisplay> display_;
  static std::unique_ptr<CupsdServer> server_;
  static fs::path home_;
  const std::vector<uint8_t> bytes_{0xFF, 0xD8, 0xFF, 0xD9};
};

std::unique_ptr<VirtualDisplay> DesktopDialogs::display_;
std::unique_ptr<CupsdServer> DesktopDialogs::server_;
fs::path DesktopDialogs::home_;

}  // namespace

TEST_F(DesktopDialogs, TheSaveDialogProposesTheNameInPicturesAndReturnSavesThere) {
  platform::SaveOutcome outcome;
  {
    Player player("Save", "Return");
    outcome = platform::offerFileSave(bytes_, "odelia_big_day.jpg");
  }
  EXPECT_EQ(outcome, platform::SaveOutcome::Saved);
  std::ifstream in(pictures() / "odelia_big_day.jpg", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes_);
}

TEST_F(DesktopDialogs, EscapeCancelsTheSaveAndWritesNothing) {
  platform::SaveOutcome outcome;
  {
    Player player("Save", "Escape");
    outcome = platform::offerFileSave(bytes_, "odelia_big_day.jpg");
  }
  EXPECT_EQ(outcome, platform::SaveOutcome::Cancelled);
  EXPECT_TRUE(fs::is_empty(pictures()));
}

TEST_F(DesktopDialogs, ThePrintDialogOffersTheDefaultPrinterAndReturnPrintsThere) {
  size_t before = server_->documents().size();
  auto square = std::make_shared<platform::Shape>();
  square->fillRect({0, 0, 800, 600}, 0x203040);
  platform::PrintJob job;
  bool accepted;
  {
    Player player("Print", "Return");
    accepted = job.start();
  }
  ASSERT_TRUE(accepted);
  EXPECT_EQ(job.orientation(), "portrait");
  job.addBitmapPage(*square, {0, 0, 800, 600});
  job.send();
  EXPECT_EQ(server_->documents().size(), before + 1);
}

TEST_F(DesktopDialogs, EscapeCancelsThePrint) {
  size_t before = server_->documents().size();
  platform::PrintJob job;
  bool accepted;
  {
    Player player("Print", "Escape");
    accepted = job.start();
  }
  EXPECT_FALSE(accepted);
  EXPECT_EQ(server_->documents().size(), before);
}

TEST_F(DesktopDialogs, PrintToFileWritesOurPdfWhereTheDialogSays) {
  auto square = std::make_shared<platform::Shape>();
  square->fillRect({0, 0, 800, 600}, 0x203040);
  platform::PrintJob job;
  bool accepted;
  {
    // Into the printer list, up from the default printer to "Print to File", print.
    Player player("Print", "Tab Up Return");
    accepted = job.start();
  }
  ASSERT_TRUE(accepted);
  job.addBitmapPage(*square, {0, 0, 800, 600});
  job.send();
  EXPECT_EQ(CupsdServer::pageCount((documents() / "output.pdf").string()), "1");
}

// The installed game: the program on its path finds its assets in the data folder beside it, and
// the desktop entry and the AppStream metadata pass their validators.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Installs the finished build into a staging folder and then runs the installed program and the
// validators through the shell. The fixture makes a new install for each test and deletes it
// afterwards, so the tests share no state. Commands go through one helper that returns the exit
// status together with all printed text, and a failing check prints that text.
struct Outcome {
  int status;
  std::string output;
};

Outcome run(const std::string& command) {
  // The status stays -1 when the pipe cannot be opened, so a command that did not start is not
  // taken for a success.
  Outcome result{-1, ""};
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    // pclose gives a wait status rather than an exit code, so the tests compare it with 0 alone.
    result.status = pclose(pipe);
  }
  return result;
}

class Installed : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("odelia-install-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    // DESTDIR goes in front of the prefix: /usr becomes root_/usr and the system's own folders
    // stay untouched.
    const Outcome install = run("DESTDIR='" + root_.string() + "' cmake --install '" ODELIA_BUILD_DIR "' --prefix /usr");
    ASSERT_EQ(install.status, 0) << install.output;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(Installed, TheProgramPlaysFromTheInstallWithItsOwnAssets) {
  const fs::path program = root_ / "usr/bin/odelia-big-day";
  ASSERT_TRUE(fs::exists(program));
  const Outcome game = run("SDL_AUDIODRIVER=dummy '" + program.string() + "' --headless --ticks 5 --trace");
  EXPECT_EQ(game.status, 0) << game.output;
  // The trace must name the boot file under root_; assets found in any other place fail here.
  EXPECT_NE(game.output.find("library: " + (root_ / "usr/share/odelia-big-day/boot.xml").string()), std::string::npos)
      << game.output;
  for (const char* size : {"16x16", "48x48", "256x256", "512x512"})
    EXPECT_TRUE(fs::exists(root_ / "usr/share/icons/hicolor" / size / "apps/example.studio.OdeliasBigDay.png")) << size;
  EXPECT_TRUE(fs::exists(root_ / "usr/share/icons/hicolor/scalable/apps/example.studio.OdeliasBigDay.svg"));
  EXPECT_TRUE(fs::exists(root_ / "usr/share/man/man6/odelia-big-day.6.gz"));
}

TEST_F(Installed, TheDesktopEntryAndTheMetadataPassTheirValidators) {
  const Outcome entry = run("desktop-file-validate '" +
                        (root_ / "usr/share/applications/example.studio.OdeliasBigDay.desktop").string() + "'");
  EXPECT_EQ(entry.status, 0) << entry.output;
  const Outcome metadata = run("appstreamcli validate --no-net '" +
                           (root_ / "usr/share/metainfo/example.studio.OdeliasBigDay.metainfo.xml").string() + "'");
  EXPECT_EQ(metadata.status, 0) << metadata.output;
}

}  // namespace

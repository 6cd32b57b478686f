// The real program, run headless as tests and reviewers run it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "demo/demo_classes.h"
#include "platform/app/headless_runner.h"
#include "platform/app/object_path.h"
#include "platform/display/movie_clip.h"
#include "platform/os/asset_path.h"
#include "platform/render/graphics.h"
#include "support/picture_compare.h"
#include "support/temp_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A file in this run's own folder, removed when the program ends.
fs::path scratch(const std::string& name) {
  // The folder is a static local: the first call makes it and later calls share it, so every test
  // writes into one place and needs file names of its own.
  static const testing_support::TempFolder folder("odelia-integration");
  return folder / name;
}

// The spaces at both ends let a caller put its own flags straight after this string.
const std::string DEMO = " --library " + platform::assetPath("demo/demo.xml") + " --root DemoScene ";

// Gives only the exit code, since both output streams are thrown away. std::system returns a wait
// status, from which WEXITSTATUS takes the code.
int runBinary(const std::string& arguments) {
  std::string command = std::string(ODELIA_BINARY) + " " + arguments + " >/dev/null 2>&1";
  return WEXITSTATUS(std::system(command.c_str()));
}

// Renders through the binary and compares with the committed picture. ODELIA_UPDATE_GOLDEN=1
// writes the picture instead, for a reviewed change of the artwork.
void expectMatchesGolden(const std::string& arguments, const std::string& golden) {
  // The path is appended after the arguments, so these must end with the flag that takes the
  // output file.
  fs::path out = scratch(golden);
  ASSERT_EQ(runBinary(arguments + " " + out.string()), 0) << arguments;
  fs::path reference = fs::path(ODELIA_TEST_DATA) / "golden" / golden;
  // In update mode the copy comes before the comparison, which then reads the same picture twice
  // and passes.
  if (std::getenv("ODELIA_UPDATE_GOLDEN")) fs::copy_file(out, reference, fs::copy_options::overwrite_existing);
  auto d = testing_support::comparePictures(*readPngFile(out.string()), *readPngFile(reference.string()));
  EXPECT_TRUE(d.sameSize) << golden;
  // The mean notices a slight change spread over the whole picture, the share a small area that is
  // plainly different and would hardly move the mean.
  EXPECT_LT(d.meanChannelDifference, 1.5) << golden;
  EXPECT_LT(d.shareOfPixelsOff, 0.01) << golden;
}

}  // namespace

TEST(Headless, DemoSymbolsMatchTheirGoldenPictures) {
  expectMatchesGolden(DEMO + "--render-symbol DemoScene --frame 1 --out", "demo_scene.png");
  expectMatchesGolden(DEMO + "--render-symbol DemoTraveller --frame 15 --scale 2 --out", "demo_traveller_15_2x.png");
}

TEST(Headless, ScreenshotsFollowTheVirtualClock) {
  fs::path early = scratch("tick1.png"), late = scratch("tick15.png"), script = scratch("shots.txt");
  // Both pictures come from one run, and its 15 ticks just reach the second screenshot.
  std::ofstream(script) << "at 1 screenshot " << early.string() << "\nat 15 screenshot " << late.string() << "\n";
  ASSERT_EQ(runBinary(DEMO + "--headless --ticks 15 --input " + script.string()), 0);
  auto d = testing_support::comparePictures(*readPngFile(early.string()), *readPngFile(late.string()));
  EXPECT_TRUE(d.sameSize);
  EXPECT_GT(d.shareOfPixelsOff, 0.001);  // the heart has moved on
}

TEST(Headless, StartupFaultsStopWithOneMessageAndBadFlagsAreRefused) {
  fs::path broken = scratch("broken.xml");
  // The library, shape and svg elements are all left open, so the parser meets the end of the file
  // too early.
  std::ofstream(broken) << "<library><shape name='Oops'><svg>";
  EXPECT_EQ(runBinary("--headless --library " + broken.string()), 1);
  EXPECT_EQ(runBinary("--no-such-flag"), 2);
  EXPECT_EQ(runBinary("--help"), 0);
}

// Runs in this process instead of through the binary, so that a listener of the test's own can
// count the clicks.
TEST(Headless, ScriptedClicksReachNamedObjectsThroughTheInputPath) {
  odelia::demo::registerDemoClasses();
  auto library = std::make_shared<SymbolLibrary>();
  library->loadFile(assetPath("demo/demo.xml"));
  HeadlessRunner runner(library, "DemoScene", 1);
  // The spinner is a clip, so it takes the pointer itself; the title is a text field.
  auto spinner = findObjectByPath(runner.runtime().stage(), "spinner");
  ASSERT_TRUE(spinner);
  int clicks = 0;
  Listener onClick = makeListener([&](Event&) { ++clicks; });
  spinner->addEventListener(MouseEvent::CLICK, onClick);
  auto script = parseInputScript("at 2 click @spinner\nat 3 click @title\nat 4 click 650 465\n", "clicks");
  ASSERT_TRUE(script.ok()) << script.error();
  EXPECT_TRUE(runner.run(5, script.value()));
  // Three clicks go out and two count: the one on the spinner by name and the one at the plain
  // point. The one on the title is not the spinner's.
  EXPECT_EQ(clicks, 2);
  // An unknown name still parses; it is looked up when the script runs, and the run then reports
  // failure.
  auto missing = parseInputScript("at 1 click @nobody\n", "missing");
  EXPECT_FALSE(runner.run(1, missing.value()));
}

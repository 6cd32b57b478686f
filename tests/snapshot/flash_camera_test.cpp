/*
 * Checks how a screen clip is printed and saved as a picture: it is moved to "PrintFrame", drawn,
 * and left on "EndFrame" with a plain transform. The fixtures share one small clip on a stage and
 * steer the output through the global OsSettings, to a private CUPS server, a temporary folder or
 * a headless setup. The clip's label tells how far a request came: one refused at the outset
 * leaves it on "Start", while one that fails later still ends on "EndFrame" and writes a trace
 * line. The last test covers the shared camera service, whose class must be installed before its
 * first use.
 */
#include "snapshot/flash_camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/display/stage.h"
#include "platform/image/jpeg_markers.h"
#include "platform/library/symbol_library.h"
#include "platform/os/os_settings.h"
#include "platform/os/trace_recorder.h"
#include "support/cupsd_server.h"
#include "support/library_builder.h"
#include "support/temp_folder.h"

using namespace odelia;
using testing_support::clipDef;
using testing_support::CupsdServer;
using testing_support::key;
using testing_support::place;
using testing_support::TraceRecorder;

namespace fs = std::filesystem;

namespace {

// The three colours lie far apart in at least two channels, so the tolerances used below cannot
// take one for another.
constexpr uint32_t BACKDROP_BLUE = 0x3050C0, MARKER_RED = 0xD02020, OTHER_GREEN = 0x20A040;

platform::SymbolDef rectDef(const std::string& name, platform::Rect r, uint32_t color) {
  platform::SymbolDef def;
  def.name = name;
  def.kind = platform::SymbolKind::Shape;
  def.graphic = platform::makeRectGraphic(r, color, 1);
  return def;
}

// A screen whose "PrintFrame" shows a blue backdrop over the top 800 x 450 with a red marker in
// its top-left corner; its first frame and "EndFrame" show other things.
std::shared_ptr<platform::SymbolLibrary> screenLibrary() {
  auto library = std::make_shared<platform::SymbolLibrary>();
  library->add(rectDef("Backdrop", {0, 0, 800, 450}, BACKDROP_BLUE));
  library->add(rectDef("Marker", {0, 0, 100, 100}, MARKER_RED));
  library->add(rectDef("Other", {0, 0, 800, 600}, OTHER_GREEN));
  library->add(clipDef("Screen", 3,
                       {{"art", {key(1, {place("Other", "start")}), key(2, {place("Backdrop", "backdrop"),
                                                                           place("Marker", "marker")}),
                                 key(3, {place("Other", "end")})}}},
                       {{"Start", 1}, {"PrintFrame", 2}, {"EndFrame", 3}}));
  return library;
}

// A screen clip on a stage, left on its first frame.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = library_->createAs<platform::MovieClip>("Screen");
    stage_->addChild(screen_);
    screen_->gotoAndStop("Start");
  }
  // For requests refused before any work is done: the clip must not have left its first frame.
  void expectUntouched() const {
    EXPECT_EQ(screen_->currentLabel(), "Start");
    EXPECT_EQ(screen_->rotation(), 0);
    EXPECT_EQ(screen_->scaleX(), 1);
  }
  // Restored means "EndFrame" with scale 1 and no rotation, not the frame or transform the clip
  // had before the call.
  void expectRestored() const {
    EXPECT_EQ(screen_->currentLabel(), "EndFrame");
    EXPECT_EQ(screen_->rotation(), 0);
    EXPECT_EQ(screen_->scaleX(), 1);
    EXPECT_EQ(screen_->scaleY(), 1);
  }

  std::shared_ptr<platform::SymbolLibrary> library_ = screenLibrary();
  std::shared_ptr<platform::Stage> stage_ = std::make_shared<platform::Stage>();
  std::shared_ptr<platform::MovieClip> screen_;
  FlashCamera camera_;
};

// ---- Printing, to a private CUPS server without a dialog ----

class PrintTest : public CameraTest {
 protected:
  // One server serves the whole suite, so its list of documents grows from test to test. The tests
  // compare it with a count taken just before printing and not with a fixed number.
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsdServer>(std::vector<CupsdServer::Queue>{
        {.name = "tall"}, {.name = "wide", .landscape = true}, {.name = "closed", .acceptsJobs = false}});
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    CameraTest::SetUp();
    platform::OsSettings& settings = platform::OsSettings::get();
    settings.cupsServer = server_->socket();
    settings.printWithoutDialog = true;
  }
  void printOn(const std::string& queue) {
    platform::OsSettings::get().printQueue = queue;
    camera_.print(*screen_);
  }

  static std::unique_ptr<CupsdServer> server_;
};

std::unique_ptr<CupsdServer> PrintTest::server_;

struct PageCase {
  std::string queue;
  std::string size;
  std::array<int, 4> ink;  // where the backdrop lies on the page
  std::array<int, 2> marker;  // a point inside the red marker
};

TEST_F(PrintTest, ThePageHoldsTheAreaScaledByTheSmallerRatioTurnedOnPortraitPaper) {
  // 612 x 792: 800 x 600 turned and scaled by 0.99 is 594 x 792, centred from x = 9; the
  // backdrop's 450 rows become 445.5 points from the right edge; the clip's top-left corner
  // lies top right. 792 x 612: 792 x 594 from y = 9, the backdrop 445.5 points high.
  for (const PageCase& c : {PageCase{"tall", "612 x 792", {157, 0, 603, 792}, {560, 40}},
                            PageCase{"wide", "792 x 612", {0, 9, 792, 455}, {40, 50}}}) {
    // The first pass leaves the clip on "EndFrame". Sending it back makes the check after the
    // second print prove something.
    screen_->gotoAndStop("Start");
    size_t before = server_->documents().size();
    printOn(c.queue);
    expectRestored();
    std::vector<std::string> documents = server_->documents();
    ASSERT_EQ(documents.size(), before + 1) << c.queue;
    EXPECT_EQ(CupsdServer::pageSize(documents.back()), c.size) << c.queue;
    testing_support::PagePicture page = CupsdServer::render(documents.back());
    std::array<int, 4> ink = page.inkBounds();
    // On the tall page the right edge is 9 + 594 = 603 and the left one 603 - 445.5 = 157.5. On
    // the wide page the bottom is 9 + 445.5 = 454.5. The tolerance of 1 takes up these halves.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ink[i], c.ink[i], 1) << c.queue << " side " << i;
    // The marker's 100 units become 99 on paper: x 504 to 603 and y 0 to 99 on the tall page, x 0
    // to 99 and y 9 to 108 on the wide one. Both test points lie well inside. Red is 208 there and
    // blue 32, against 48 and 192 for the backdrop.
    std::array<int, 3> marker = page.at(c.marker[0], c.marker[1]);
    EXPECT_GT(marker[0], 150) << c.queue;
    EXPECT_LT(marker[2], 100) << c.queue;
  }
}

TEST_F(PrintTest, WithoutAPrinterToAcceptTheJobTheClipIsNotTouched) {
  size_t before = server_->documents().size();
  // No queue of this name exists, so the request ends before the clip is moved. The camera has
  // remembered the clip all the same.
  printOn("nowhere");
  expectUntouched();
  EXPECT_EQ(server_->documents().size(), before);
  EXPECT_EQ(camera_.clip(), screen_);
}

TEST_F(PrintTest, AFailedSendIsTracedAndTheClipRestoredWhateverItsTransformWas) {
  // An unusual transform shows that the camera sets plain values afterwards: the check wants scale
  // 1 and rotation 0, not 2 and 45.
  screen_->setScale(2);
  screen_->setRotation(45);
  TraceRecorder trace;
  // This queue exists but refuses jobs, so the failure comes after the clip has been prepared,
  // unlike with an unknown queue.
  printOn("closed");
  expectRestored();
  EXPECT_TRUE(trace.has("FlashCamera.print")) << (trace.lines.empty() ? "" : trace.lines.front());
}

// ---- Saving, into a folder given by the settings ----

class SaveTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // With a folder given, the file is written there and no dialog is needed. The version is set
    // as well, because a runtime below 10 saves nothing.
    platform::OsSettings::get().saveFolder = folder_.string();
    platform::OsSettings::get().runtimeVersion = "LNX 10,0,2,54";
  }
  std::vector<uint8_t> saved() const {
    // A file that is missing reads as an empty vector, which then fails where the picture is
    // parsed.
    std::ifstream in(folder_ / "odelia_big_day.jpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  testing_support::TempFolder temp_{"odelia-camera"};
  // Must stay below temp_: members are initialised in the order they are declared, and this one
  // asks temp_ for its path.
  const fs::path folder_ = temp_.path();
};

void expectColour(std::array<int, 3> actual, uint32_t rgb, const std::string& where) {
  // The shift binds tighter than the mask, so 0xD02020 splits into 208, 32 and 32. The tolerance
  // of 16 allows for the losses of JPEG.
  int expected[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 16) << where << " channel " << c;
}

TEST_F(SaveTest, WritesTheWholeDisplayOnWhiteAsABaselineJpegOfQuality85) {
  auto beyond = std::make_shared<platform::Shape>();
  // Stands on the stage outside the clip, so finding it in the file proves that the whole display
  // is saved.
  beyond->fillRect({600, 500, 200, 100}, OTHER_GREEN);
  stage_->addChild(beyond);
  camera_.save(*screen_);

  EXPECT_EQ(screen_->currentLabel(), "EndFrame");
  std::vector<uint8_t> jpeg = saved();
  std::optional<testing_support::JpegLayout> layout = testing_support::readJpegLayout(jpeg);
  ASSERT_TRUE(layout);
  // 0xC0 marks a baseline frame in a JPEG file; a progressive one would carry 0xC2.
  EXPECT_EQ(layout->frameMarker, 0xC0);
  EXPECT_EQ(layout->width, 800);
  EXPECT_EQ(layout->height, 600);
  EXPECT_EQ(layout->quantTables.at(0), testing_support::standardLuminanceTable(85));
  std::optional<testing_support::DecodedJpeg> picture = testing_support::decodeJpeg(jpeg);
  ASSERT_TRUE(picture);
  expectColour(picture->at(40, 40), MARKER_RED, "the clip's print frame");
  expectColour(picture->at(400, 200), BACKDROP_BLUE, "the clip's print frame");
  // This point is below the backdrop, which ends at y = 450, and left of the green box, which
  // starts at x = 600.
  expectColour(picture->at(300, 550), 0xFFFFFF, "nothing drawn");
  expectColour(picture->at(700, 550), OTHER_GREEN, "beyond the clip");
}

TEST_F(SaveTest, ARuntimeBeforeVersion10SavesNothing) {
  platform::OsSettings::get().runtimeVersion = "LNX 9,0,124,0";
  camera_.save(*screen_);
  expectUntouched();
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_EQ(camera_.clip(), screen_);
}

TEST_F(SaveTest, AFolderThatCannotBeWrittenLeavesNoFileAndATraceLine) {
  // The subfolder is never created, so opening the file fails. That happens after the picture is
  // taken, which is why the clip is on "EndFrame".
  platform::OsSettings::get().saveFolder = (folder_ / "missing").string();
  TraceRecorder trace;
  camera_.save(*screen_);
  EXPECT_EQ(screen_->currentLabel(), "EndFrame");
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_TRUE(trace.has("odelia_big_day.jpg"));
}

TEST_F(SaveTest, WhenNoDialogCanBeShownTheClipStillReturnsToItsEndFrame) {
  // No desktop in this program: the toolkit has not been started by any test before.
  unsetenv("DISPLAY");
  // Both variables have to go, since the toolkit could reach a desktop through either X11 or
  // Wayland.
  unsetenv("WAYLAND_DISPLAY");
  // An empty folder setting makes the save ask for a place with a dialog, which cannot open here.
  platform::OsSettings::get().saveFolder.clear();
  TraceRecorder trace;
  camera_.save(*screen_);
  EXPECT_EQ(screen_->currentLabel(), "EndFrame");
  EXPECT_TRUE(trace.has("file-save dialog"));
}

// ---- A headless run: nobody at the machine, no dialog, no printer of its own choosing ----

class HeadlessSnapshotTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // Settings and working folder are global to the process, so both are kept before the first
    // change and put back in TearDown.
    settingsBefore_ = platform::OsSettings::get();
    folderBefore_ = fs::current_path();
    fs::current_path(folder_.path());
    platform::OsSettings& settings = platform::OsSettings::get();
    // Starts from the defaults, so that a queue or save folder set by an earlier test cannot
    // decide where the output goes.
    settings = platform::OsSettings{};
    settings.cupsServer = (folder_ / "no-cupsd-here").string();
    settings.runtimeVersion = "LNX 10,0,2,54";
    settings.prepareHeadless();
    // Files with the usual names already exist, so new output has to take the next free number,
    // and their text shows whether they were overwritten.
    for (const char* name : {"odelia_big_day.jpg", "odelia_big_day.pdf"}) std::ofstream(folder_ / name) << "not ours";
  }
  void TearDown() override {
    // Leaves the temporary folder while it still exists; folder_ is destroyed after TearDown.
    fs::current_path(folderBefore_);
    platform::OsSettings::get() = settingsBefore_;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  testing_support::TempFolder folder_{"odelia-headless"};
  platform::OsSettings settingsBefore_;
  fs::path folderBefore_;
};

TEST_F(HeadlessSnapshotTest, PrintAndSaveMakeNewFilesInTheWorkingFolderAndReplaceNone) {
  camera_.print(*screen_);
  expectRestored();
  EXPECT_EQ(contents("odelia_big_day-2.pdf").substr(0, 5), "%PDF-") << "printed into a file, not to a printer";
  camera_.save(*screen_);
  EXPECT_EQ(screen_->currentLabel(), "EndFrame");
  const std::string jpeg = contents("odelia_big_day-2.jpg");
  EXPECT_TRUE(testing_support::readJpegLayout(std::vector<uint8_t>(jpeg.begin(), jpeg.end())));
  camera_.save(*screen_);
  // The names "odelia_big_day.jpg" and "odelia_big_day-2.jpg" are both taken by now, so the second
  // save moves on to 3.
  EXPECT_TRUE(fs::exists(folder_ / "odelia_big_day-3.jpg")) << "a second save keeps the first";
  EXPECT_EQ(contents("odelia_big_day.jpg"), "not ours");
  EXPECT_EQ(contents("odelia_big_day.pdf"), "not ours");
}

TEST_F(HeadlessSnapshotTest, AQueueNamedInTheSettingsTakesThePrintInsteadOfAFile) {
  // No server answers at the configured socket, so this queue cannot be reached. The print must
  // then fail with a trace line naming the queue and not fall back to a file.
  platform::OsSettings::get().printQueue = "the-office-printer";
  TraceRecorder trace;
  camera_.print(*screen_);
  expectUntouched();
  EXPECT_FALSE(fs::exists(folder_ / "odelia_big_day-2.pdf"));
  EXPECT_TRUE(trace.has("the-office-printer"));
}

TEST(FlashCameraVersion, ReadsTheSecondPieceBeforeTheFirstComma) {
  struct Case {
    std::string text;
    std::optional<int> major;
  };
  // Of "LNX 10,0,2,54" the part before the comma is "LNX 10", and its second piece gives 10.
  // Without a comma the whole text counts. "LNX10" has no second piece, two spaces make that piece
  // empty, and "x10" is not a number, so these give no version.
  for (const Case& c : {Case{"LNX 10,0,2,54", 10}, Case{"WIN 9,0,124,0", 9}, Case{"MAC 11", 11},
                        Case{"LNX10,0", std::nullopt}, Case{"LNX  10,0", std::nullopt}, Case{"LNX x10,0", std::nullopt},
                        Case{"", std::nullopt}})
    EXPECT_EQ(FlashCamera::majorVersion(c.text), c.major) << '"' << c.text << '"';
}

// ---- The service ----

TEST(CameraService, IsMadeOnceFromTheInstalledClassAndTheBaseOnlyRemembersTheClip) {
  auto library = screenLibrary();
  auto screen = library->createAs<platform::MovieClip>("Screen");
  screen->gotoAndStop("Start");
  CameraClass base;
  base.print(*screen);
  base.save(*screen);
  EXPECT_EQ(base.clip(), screen);
  EXPECT_EQ(screen->currentLabel(), "Start");

  // Has to come before the first call of singleton(), which creates the object from the class
  // installed at that moment.
  CameraClass::setClassType<FlashCamera>();
  CameraClass& service = CameraClass::singleton();
  EXPECT_NE(dynamic_cast<FlashCamera*>(&service), nullptr);
  // Installing another class afterwards does not replace the object: the same address comes back.
  CameraClass::setClassType<CameraClass>();
  EXPECT_EQ(&CameraClass::singleton(), &service);
}

}  // namespace

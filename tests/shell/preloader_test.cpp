// The preloader on a root made in code: the loading bar with and without byte counts, its own
// timeline and its buttons.

#include <string>
#include <vector>

#include "core/asset_loading.h"
#include "platform/render/offscreen_canvas.h"
#include "shell/preloader_splash.h"
#include "shell/shell_test_support.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Runs the preloader inside a three-frame root made in code: nothing on frame 1, the preloader on
// frame 2, the game on frame 3. The tests report byte counts to the shared AssetLoading and tick
// the stage, then read the bar's frame and the loadComplete flag. The later ones look at what
// completion sets off: the title's art laid in ahead, the hit tests that warm it up, the play
// button that moves the root on, and the root's mask.
constexpr int BAR_FRAMES = 50;

class PreloaderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::ClassRegistry::instance().define<CountingRoot>("CountingRoot");
    // At 50 frames, one frame of the bar stands for two percent of the file.
    library->add(clipDef("Bar", BAR_FRAMES, {}));
    library->add(boxClip("Zone", ""));
    // The play button's layer is empty until BUTTONS_FRAME, so looking the button up earlier finds
    // nothing.
    library->add(clipDef(
        "Splash", PreloaderSplash::LAST_FRAME,
        {{"bar", {key(1, {place("Bar", "loadingBar", 400, 500)})}},
         {"zone", {key(1, {place("Zone", "clickZone", 100, 100)})}},
         {"buttons", {key(1, {place("MovieButton", "button2", 700, 100)})}},
         {"play", {key(1, {}), key(PreloaderSplash::BUTTONS_FRAME, {place("MovieButton", "playButton", 400, 300)})}}},
        {}, "PreloaderSplash"));
    library->add(clipDef("Game", 1, {}));
    library->add(clipDef(
        "Root", 3, {{"main", {key(1, {}), key(2, {place("Splash", "preloader")}), key(3, {place("Game", "game")})}}},
        {}, "CountingRoot"));
    // AssetLoading is shared by all tests, so the counts are put back to none before the root
    // starts and again in TearDown.
    AssetLoading::instance().report(0, 0);
    // The loop below ticks until the root brings the preloader in. Its check for frame 3 ends it
    // if the root runs past without one, and the assertion then fails before the test body starts.
    root = show<CountingRoot>("Root", 0, 0);
    while (!preloader() && root->currentFrame() < 3) ticks();
    ASSERT_TRUE(preloader());
  }
  void TearDown() override {
    AssetLoading::instance().report(0, 0);
    ShellTest::TearDown();
  }

  // Looked up at every call, because the preloader leaves the root when frame 3 comes.
  std::shared_ptr<PreloaderSplash> preloader() const { return platform::childAs<PreloaderSplash>(*root, "preloader"); }
  int barFrame() const { return platform::childAs<platform::MovieClip>(*preloader(), "loadingBar")->currentFrame(); }
  // Ticks until the bar completes; returns how many it took.
  int ticksToComplete() {
    int count = 0;
    // The limit of 1000 ticks turns a bar that never completes into a wrong count instead of an
    // endless loop.
    while (!preloader()->loadComplete && count < 1000) {
      ticks();
      ++count;
    }
    return count;
  }

  std::shared_ptr<CountingRoot> root;
};

TEST_F(PreloaderTest, AFileAlreadyLoadedShowsTheWholeBarOneFrameATick) {
  AssetLoading::instance().report(1000, 1000);
  // The bar starts on frame 1, so reaching frame 50 at one frame a tick takes 49 ticks, even
  // though all the bytes are there from the start.
  EXPECT_EQ(ticksToComplete(), BAR_FRAMES - 1);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
  EXPECT_EQ(root->currentFrame(), 2) << "the preloader holds the root";
  seconds(5);
  EXPECT_EQ(preloader()->currentFrame(), PreloaderSplash::BUTTONS_FRAME);
}

// Once loading is complete the title's art waits under everything of the preloader, where the
// title's first frame places it, out of the pointer's reach, so that its pictures are made before
// the title. Art the title does not place is left out.
TEST_F(PreloaderTest, OnceLoadedTheTitlesArtWaitsUnderEverythingWhereTheTitlePlacesIt) {
  std::vector<platform::Placement> placements;
  for (size_t i = 0; i < PreloaderSplash::TITLE_ART.size(); ++i) {
    library->add(boxClip(PreloaderSplash::TITLE_ART[i], ""));
    platform::Placement placed = place(PreloaderSplash::TITLE_ART[i], "art" + std::to_string(i), 30.0 * i, 20.0 * i);
    // Every piece gets its own position, scales and rotation, so values mixed up between pieces or
    // axes would show. Piece 2, for example, stands at (60, 40) with scales 0.7 and 1.3, turned by
    // 10 degrees.
    placed.scaleX = 0.5 + 0.1 * i;
    placed.scaleY = 1.5 - 0.1 * i;
    placed.rotation = 5.0 * i;
    placements.push_back(placed);
  }
  // The last piece is taken off the list and placed on the title's second frame alone, which makes
  // it the piece that must be left out.
  const platform::Placement unplaced = placements.back();
  placements.pop_back();
  std::vector<platform::Layer> layers = {{"late", {key(1, {}), key(2, {unplaced})}}};
  for (const auto& placed : placements) layers.push_back({placed.name, {key(1, {placed})}});
  library->add(clipDef(PreloaderSplash::TITLE_SYMBOL, 2, layers));

  const int childrenBefore = preloader()->numChildren();
  ticksToComplete();
  ASSERT_EQ(preloader()->numChildren(), childrenBefore + 1);
  // Child 0 is the bottom of the display list, hence under everything else.
  auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(preloader()->getChildAt(0));
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name(), PreloaderSplash::TITLE_ART_AHEAD);
  EXPECT_FALSE(holder->mouseEnabled());
  EXPECT_FALSE(holder->mouseChildren());
  ASSERT_EQ(holder->numChildren(), int(placements.size())) << "only what the title places on its first frame";
  for (size_t i = 0; i < placements.size(); ++i) {
    const auto art = holder->getChildAt(int(i));
    const platform::Placement& placed = placements[i];
    EXPECT_EQ(art->symbolName(), placed.symbol);
    EXPECT_EQ(art->name(), "") << "no name that code looking for the preloader's children could find";
    EXPECT_DOUBLE_EQ(art->x(), placed.x) << placed.symbol;
    EXPECT_DOUBLE_EQ(art->y(), placed.y) << placed.symbol;
    EXPECT_DOUBLE_EQ(art->scaleX(), placed.scaleX) << placed.symbol;
    EXPECT_DOUBLE_EQ(art->scaleY(), placed.scaleY) << placed.symbol;
    EXPECT_NEAR(art->rotation(), placed.rotation, 1e-9) << placed.symbol;
  }
}

// A graphic that records the points it was tested at, as vector art makes its pointer outline on
// its first test.
class RecordingGraphic : public testing_support::BoxGraphic {
 public:
  using BoxGraphic::BoxGraphic;
  // hitTest is const, so the list it writes to has to be mutable.
  bool hitTest(platform::Point p) const override {
    tests.push_back(p);
    return BoxGraphic::hitTest(p);
  }
  mutable std::vector<platform::Point> tests;
};

// Once loaded, the preloader tests each piece of its art once, inside its bounds, one a tick, the
// title's art first; art shared by two shapes is tested once.
TEST_F(PreloaderTest, OnceLoadedEachPieceOfArtIsHitTestedOnceOneATickTheTitlesFirst) {
  // Neither this box nor the next contains the origin, so a test made at (0, 0) instead of inside
  // the bounds would fail the check at the end.
  auto titleArt = std::make_shared<RecordingGraphic>(platform::Rect{10, 20, 40, 60});
  auto ownArt = std::make_shared<RecordingGraphic>(platform::Rect{-30, -30, 20, 20});
  auto shared = std::make_shared<RecordingGraphic>(platform::Rect{0, 0, 8, 8});
  const auto shape = [](const std::string& name, std::shared_ptr<RecordingGraphic> graphic) {
    platform::SymbolDef def = testing_support::boxDef(name);
    def.graphic = std::move(graphic);
    return def;
  };
  library->add(shape("TitlePiece", titleArt));
  library->add(shape("OwnPiece", ownArt));
  library->add(shape("SharedPiece", shared));
  // The shared piece appears here in the title's art and again directly on the preloader, two
  // shapes with one graphic.
  library->add(clipDef(PreloaderSplash::TITLE_ART[0], 1,
                       {{"art", {key(1, {place("TitlePiece", ""), place("SharedPiece", "")})}}}));
  library->add(
      clipDef(PreloaderSplash::TITLE_SYMBOL, 1, {{"art", {key(1, {place(PreloaderSplash::TITLE_ART[0], "")})}}}));
  preloader()->addChild(library->create("OwnPiece"));
  preloader()->addChild(library->create("SharedPiece"));

  ticksToComplete();
  EXPECT_TRUE(titleArt->tests.empty() && ownArt->tests.empty() && shared->tests.empty()) << "nothing before loading";
  ticks();
  EXPECT_EQ(titleArt->tests.size(), 1u) << "the title's art first";
  EXPECT_TRUE(ownArt->tests.empty() && shared->tests.empty()) << "one a tick";
  // Far more ticks than the two remaining pieces need, so a piece tested over again would show up
  // as a second point.
  ticks(20);
  for (const auto& graphic : std::vector<std::shared_ptr<RecordingGraphic>>{titleArt, ownArt, shared}) {
    ASSERT_EQ(graphic->tests.size(), 1u);
    EXPECT_TRUE(graphic->bounds(false).contains(graphic->tests.front()));
  }
}

TEST_F(PreloaderTest, WithoutByteCountsTheBarFillsAndCompletesTheTickAfter) {
  // One tick more than with a finished file: 49 to reach the last frame, then one to complete.
  EXPECT_EQ(ticksToComplete(), BAR_FRAMES);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
}

TEST_F(PreloaderTest, TheBarFollowsTheBytesLoaded) {
  // Nothing out of a known total holds the bar, unlike the counts of 0 and 0 from SetUp, with
  // which it fills by itself.
  AssetLoading::instance().report(0, 1000);
  ticks(10);
  EXPECT_EQ(barFrame(), 1) << "nothing loaded holds the bar";
  AssetLoading::instance().report(500, 1000);
  // A hundred ticks would fill the bar twice over, so frame 25 is where it stops: 500 of 1000
  // bytes is half of 50 frames.
  ticks(100);
  EXPECT_EQ(barFrame(), 25);
  EXPECT_FALSE(preloader()->loadComplete);
  // 999 of 1000 bytes comes to 49.95 frames and shows as frame 50, so a full bar does not yet mean
  // a whole file.
  AssetLoading::instance().report(999, 1000);
  ticks(100);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
  EXPECT_FALSE(preloader()->loadComplete) << "the bar completes only on the whole file";
  AssetLoading::instance().report(1000, 1000);
  // The bar already stands on its last frame, so a single tick is enough.
  ticks();
  EXPECT_TRUE(preloader()->loadComplete);
}

TEST_F(PreloaderTest, ThePlayButtonAppearsLateAndOneClickMovesTheRootOnOnce) {
  ticksToComplete();
  // Gives the preloader's timeline time to reach BUTTONS_FRAME, where the play button is placed.
  seconds(5);
  auto play = preloader()->getChildByName(PreloaderSplash::PLAY_BUTTON);
  ASSERT_TRUE(play);
  click(*play);
  EXPECT_EQ(root->currentFrame(), 3);
  EXPECT_FALSE(preloader());
  // More ticks show that the root has stopped on frame 3 and is not moved on again.
  ticks(5);
  EXPECT_EQ(root->currentFrame(), 3);
}

TEST_F(PreloaderTest, TheOtherClickableAreasOpenTheGamesLink) {
  // One tick is far from filling the bar, so these areas are clicked while the preloader is still
  // loading.
  ticks();
  click(*preloader()->getChildByName(PreloaderSplash::CLICK_ZONE));
  click(*preloader()->getChildByName("button2"));
  EXPECT_EQ(root->games, 2);
  EXPECT_TRUE(preloader()->getChildByName(PreloaderSplash::CLICK_ZONE)->useHandCursor());
}

TEST_F(PreloaderTest, TheRootMasksItselfToTheContentAreaOnceLoadingIsComplete) {
  constexpr uint32_t ROSE = 0xFFE8739E, WHITE = 0xFFFFFFFF;
  library->add(clipDef("MaskHolder", 1, {}));
  library->add(clipDef("MaskedRoot", 1, {{"mask", {key(1, {place("MaskHolder", "mainMask")})}}}, {}, "CountingRoot"));
  // An unfinished count, so that the mask holder is still empty when the root is shown.
  AssetLoading::instance().report(10, 1000);
  auto masked = show<CountingRoot>("MaskedRoot", 0, 0);
  auto holder = platform::childAs<platform::DisplayObjectContainer>(*masked, BaseMain::MAIN_MASK);
  EXPECT_EQ(holder->numChildren(), 0);
  AssetLoading::instance().report(1000, 1000);
  // No tick comes between the report and this check, so the mask is made during the report itself.
  ASSERT_EQ(holder->numChildren(), 1);
  const platform::Rect drawn = holder->getChildAt(0)->getBounds(holder.get());
  EXPECT_EQ(drawn.width, platform::Stage::WIDTH);
  EXPECT_EQ(drawn.height, platform::Stage::HEIGHT);

  // Content reaching past the bottom right corner, seen through a canvas on that corner.
  auto overhang = std::make_shared<platform::Shape>();
  // Covers x from 790 to 890 and y from 590 to 690, across the corner of the stage. fillRect takes
  // the colour without its alpha byte, which is therefore masked off.
  overhang->fillRect({790, 590, 100, 100}, ROSE & 0xFFFFFF);
  masked->addChild(overhang);
  platform::OffscreenCanvas canvas(40, 40);
  // The shift puts stage point (780, 580) at the canvas's corner. Pixel (5, 5) is then stage (785,
  // 585), short of the shape, (15, 15) is (795, 595), on the shape and inside the stage, and (30,
  // 30) is (810, 610), on the shape but outside.
  canvas.render(runtime.stage(), {.tx = -780, .ty = -580}, WHITE);
  const platform::BitmapData picture = canvas.pixels();
  EXPECT_EQ(picture.pixel(5, 5), WHITE) << "inside, where nothing is drawn, the mask is not seen";
  EXPECT_EQ(picture.pixel(15, 15), ROSE) << "inside, the content shows";
  EXPECT_EQ(picture.pixel(30, 30), WHITE) << "outside, the content is cut off";
}

}  // namespace

// The preloader on a root made in code: the loading bar with and without byte counts, its own
// timeline and its buttons.

#include "core/asset_loading.h"
#include "platform/render/offscreen_canvas.h"
#include "shell/preloader_splash.h"
#include "shell/shell_test_support.h"

using namespace odelia;
using namespace shell_test;

namespace {

constexpr int BAR_FRAMES = 50;

class PreloaderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::ClassRegistry::instance().define<CountingRoot>("CountingRoot");
    library->add(clipDef("Bar", BAR_FRAMES, {}));
    library->add(boxClip("Zone", ""));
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
    AssetLoading::instance().report(0, 0);
    root = show<CountingRoot>("Root", 0, 0);
    while (!preloader() && root->currentFrame() < 3) ticks();
    ASSERT_TRUE(preloader());
  }
  void TearDown() override {
    AssetLoading::instance().report(0, 0);
    ShellTest::TearDown();
  }

  std::shared_ptr<PreloaderSplash> preloader() const { return platform::childAs<PreloaderSplash>(*root, "preloader"); }
  int barFrame() const { return platform::childAs<platform::MovieClip>(*preloader(), "loadingBar")->currentFrame(); }
  // Ticks until the bar completes; returns how many it took.
  int ticksToComplete() {
    int count = 0;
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
  EXPECT_EQ(ticksToComplete(), BAR_FRAMES - 1);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
  EXPECT_EQ(root->currentFrame(), 2) << "the preloader holds the root";
  seconds(5);
  EXPECT_EQ(preloader()->currentFrame(), PreloaderSplash::BUTTONS_FRAME);
}

// Once loading is complete the title's largest art waits under everything of the preloader, at
// the title's scale, out of the pointer's reach, so that its pictures are made before the title.
TEST_F(PreloaderTest, OnceLoadedTheTitlesArtWaitsUnderEverythingOutOfReach) {
  for (const auto& [symbol, scale] : PreloaderSplash::TITLE_ART) library->add(boxClip(symbol, ""));
  const int childrenBefore = preloader()->numChildren();
  ticksToComplete();
  ASSERT_EQ(preloader()->numChildren(), childrenBefore + 1);
  auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(preloader()->getChildAt(0));
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name(), PreloaderSplash::TITLE_ART_AHEAD);
  EXPECT_FALSE(holder->mouseEnabled());
  EXPECT_FALSE(holder->mouseChildren());
  ASSERT_EQ(holder->numChildren(), int(PreloaderSplash::TITLE_ART.size()));
  for (int i = 0; i < holder->numChildren(); ++i) EXPECT_EQ(holder->getChildAt(i)->scaleX(), PreloaderSplash::TITLE_ART[i].second);
}

TEST_F(PreloaderTest, WithoutByteCountsTheBarFillsAndCompletesTheTickAfter) {
  EXPECT_EQ(ticksToComplete(), BAR_FRAMES);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
}

TEST_F(PreloaderTest, TheBarFollowsTheBytesLoaded) {
  AssetLoading::instance().report(0, 1000);
  ticks(10);
  EXPECT_EQ(barFrame(), 1) << "nothing loaded holds the bar";
  AssetLoading::instance().report(500, 1000);
  ticks(100);
  EXPECT_EQ(barFrame(), 25);
  EXPECT_FALSE(preloader()->loadComplete);
  AssetLoading::instance().report(999, 1000);
  ticks(100);
  EXPECT_EQ(barFrame(), BAR_FRAMES);
  EXPECT_FALSE(preloader()->loadComplete) << "the bar completes only on the whole file";
  AssetLoading::instance().report(1000, 1000);
  ticks();
  EXPECT_TRUE(preloader()->loadComplete);
}

TEST_F(PreloaderTest, ThePlayButtonAppearsLateAndOneClickMovesTheRootOnOnce) {
  ticksToComplete();
  seconds(5);
  auto play = preloader()->getChildByName(PreloaderSplash::PLAY_BUTTON);
  ASSERT_TRUE(play);
  click(*play);
  EXPECT_EQ(root->currentFrame(), 3);
  EXPECT_FALSE(preloader());
  ticks(5);
  EXPECT_EQ(root->currentFrame(), 3);
}

TEST_F(PreloaderTest, TheOtherClickableAreasOpenTheGamesLink) {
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
  AssetLoading::instance().report(10, 1000);
  auto masked = show<CountingRoot>("MaskedRoot", 0, 0);
  auto holder = platform::childAs<platform::DisplayObjectContainer>(*masked, BaseMain::MAIN_MASK);
  EXPECT_EQ(holder->numChildren(), 0);
  AssetLoading::instance().report(1000, 1000);
  ASSERT_EQ(holder->numChildren(), 1);
  const platform::Rect drawn = holder->getChildAt(0)->getBounds(holder.get());
  EXPECT_EQ(drawn.width, platform::Stage::WIDTH);
  EXPECT_EQ(drawn.height, platform::Stage::HEIGHT);

  // Content reaching past the bottom right corner, seen through a canvas on that corner.
  auto overhang = std::make_shared<platform::Shape>();
  overhang->fillRect({790, 590, 100, 100}, ROSE & 0xFFFFFF);
  masked->addChild(overhang);
  platform::OffscreenCanvas canvas(40, 40);
  canvas.render(runtime.stage(), {.tx = -780, .ty = -580}, WHITE);
  const platform::BitmapData picture = canvas.pixels();
  EXPECT_EQ(picture.pixel(5, 5), WHITE) << "inside, where nothing is drawn, the mask is not seen";
  EXPECT_EQ(picture.pixel(15, 15), ROSE) << "inside, the content shows";
  EXPECT_EQ(picture.pixel(30, 30), WHITE) << "outside, the content is cut off";
}

}  // namespace

// The final screen on a game clip made in code: the recorded look, the first mission again, and
// its four buttons, which work again on "EndFrame" after a print or a save.

#include "dressup_test_support.h"

using namespace odelia;
using namespace dressup_test;

namespace {

class EndScreenFinalTest : public DressupTest {
 protected:
  std::shared_ptr<EndScreenFinal> finalScreen() const { return screen<EndScreenFinal>(); }
  void pressButton(const char* name) {
    auto button = finalScreen()->getChildByName(name);
    ASSERT_TRUE(button) << name << " on frame " << finalScreen()->currentFrame();
    click(*button);
  }
};

TEST_F(EndScreenFinalTest, ShowsTheRecordedLookWithFrame20ForWhatNoScreenRecordedAndMakesTheFirstMissionCurrent) {
  for (int n = 1; n <= 17; ++n) game->makeoverCats[n] = n;
  game->makeoverCats[10] = 4;
  game->currentMission = 5;
  open(Game::FINALENDSCREEN_TAG);
  ASSERT_TRUE(finalScreen());
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(frameOf(named("cat", n)), game->makeoverCats[n]) << n;
  for (int n = 18; n <= 20; ++n) EXPECT_EQ(frameOf(named("cat", n)), Game::MAKEOVER_DEFAULT_FRAME) << n;
  for (int n : {7, 10, 14}) EXPECT_EQ(frameOf(named("under", n)), game->makeoverCats[n]) << n;
  EXPECT_EQ(game->currentMission, 1);
  EXPECT_EQ(finalScreen()->gameZone(), "");
}

TEST_F(EndScreenFinalTest, AfterAPrintOrASaveItStandsOnEndFrameAndItsFourButtonsWorkAgain) {
  if (!dynamic_cast<StepCamera*>(&CameraClass::singleton()))
    GTEST_SKIP() << "the snapshot service of this process was made from another class by an earlier test";
  open(Game::FINALENDSCREEN_TAG);
  pressButton(EndScreenFinal::PRINT_BUTTON);
  EXPECT_EQ(StepCamera::prints, 1);
  EXPECT_EQ(StepCamera::labelDuringCapture, CameraClass::PRINT_FRAME);
  EXPECT_EQ(finalScreen()->currentLabel(), CameraClass::END_FRAME);
  EXPECT_EQ(CameraClass::singleton().clip(), finalScreen());
  pressButton(EndScreenFinal::SAVE_BUTTON);
  EXPECT_EQ(StepCamera::saves, 1);
  pressButton(EndScreenFinal::MORE_GAMES_BUTTON);
  EXPECT_EQ(root->games, 1);
  game->currentMission = 3;
  pressButton(EndScreenFinal::REPLAY_BUTTON);
  EXPECT_EQ(game->currentMission, 1);
  EXPECT_EQ(game->currentLabel(), Game::TITLESCREEN_TAG);
}

}  // namespace

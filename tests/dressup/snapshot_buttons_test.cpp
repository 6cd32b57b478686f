// Print and save from the wardrobe and the final screen: each hands itself to the snapshot
// service, and its buttons work again on "EndFrame" afterwards.
//
// The service is made once per process from the class installed first; these tests install one
// that moves the screen as the desktop service does, and skip (saying why) when an earlier test
// of the same process already made the service from another class.

#include "dressup_test_support.h"

using namespace odelia;
using namespace dressup_test;

namespace {

class SnapshotButtonsTest : public DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    if (!dynamic_cast<StepCamera*>(&CameraClass::singleton()))
      GTEST_SKIP() << "the snapshot service of this process was made from another class by an earlier test";
  }
  void pressOn(const char* name, double settle = 0.1) {
    auto button = screen<MenuPanel>()->getChildByName(name);
    ASSERT_TRUE(button) << name << " on frame " << screen<MenuPanel>()->currentFrame();
    click(*button);
    seconds(settle);
  }
};

TEST_F(SnapshotButtonsTest, TheWardrobeHandsItselfToTheServiceAndItsButtonsWorkOnEndFrame) {
  open(Game::MAKEOVER_TAG);
  pressOn("print_button", 0.1);
  EXPECT_EQ(StepCamera::prints, 1);
  EXPECT_EQ(StepCamera::labelDuringCapture, Makeover::PRINT_FRAME);
  EXPECT_EQ(screen()->currentLabel(), Makeover::END_FRAME);
  EXPECT_EQ(CameraClass::singleton().clip(), screen());
  pressOn("save_button", 0.1);
  EXPECT_EQ(StepCamera::saves, 1);
  pressOn("print_button", 0.1);
  EXPECT_EQ(StepCamera::prints, 2);
  pressOn("replay_button", 0.1);
  EXPECT_EQ(game->currentLabel(), Game::TITLESCREEN_TAG);
}

TEST_F(SnapshotButtonsTest, TheFinalScreenStandsOnEndFrameAfterAPrintOrASaveAndItsFourButtonsWorkAgain) {
  open(Game::FINALENDSCREEN_TAG);
  pressOn(EndScreenFinal::PRINT_BUTTON);
  EXPECT_EQ(StepCamera::prints, 1);
  EXPECT_EQ(StepCamera::labelDuringCapture, CameraClass::PRINT_FRAME);
  EXPECT_EQ(screen<EndScreenFinal>()->currentLabel(), CameraClass::END_FRAME);
  EXPECT_EQ(CameraClass::singleton().clip(), screen<EndScreenFinal>());
  pressOn(EndScreenFinal::SAVE_BUTTON);
  EXPECT_EQ(StepCamera::saves, 1);
  pressOn(EndScreenFinal::MORE_GAMES_BUTTON);
  EXPECT_EQ(root->games, 1);
  game->setCurrentMission(3);
  pressOn(EndScreenFinal::REPLAY_BUTTON);
  EXPECT_EQ(game->currentMission(), 1);
  EXPECT_EQ(game->currentLabel(), Game::TITLESCREEN_TAG);
}

}  // namespace

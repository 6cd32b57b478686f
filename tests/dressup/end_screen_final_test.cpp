// The final screen on a game clip made in code: the recorded look and the first mission again.

#include "dressup_test_support.h"

using namespace odelia;
using namespace dressup_test;

namespace {

class EndScreenFinalTest : public DressupTest {
 protected:
  std::shared_ptr<EndScreenFinal> finalScreen() const { return screen<EndScreenFinal>(); }
};

TEST_F(EndScreenFinalTest, ShowsTheRecordedLookWithFrame20ForWhatNoScreenRecordedAndMakesTheFirstMissionCurrent) {
  for (int n = 1; n <= 17; ++n) game->setMakeoverCat(n, n);
  game->setMakeoverCat(10, 4);
  game->setCurrentMission(5);
  open(Game::FINALENDSCREEN_TAG);
  ASSERT_TRUE(finalScreen());
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(frameOf(named("cat", n)), game->makeoverCats()[n]) << n;
  for (int n = 18; n <= 20; ++n) EXPECT_EQ(frameOf(named("cat", n)), Game::MAKEOVER_DEFAULT_FRAME) << n;
  for (int n : {7, 10, 14}) EXPECT_EQ(frameOf(named("under", n)), game->makeoverCats()[n]) << n;
  EXPECT_EQ(game->currentMission(), 1);
  EXPECT_EQ(finalScreen()->gameZone(), "");
}

}  // namespace

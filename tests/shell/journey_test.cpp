// The whole journey on the game's own artwork, driven through the real input path: preloader to
// title, the credits and back, and every screen of the journey back to the title.

#include <gtest/gtest.h>

#include "care/care_screen.h"
#include "support/care_players.h"
#include "support/race_drivers.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game_run.h"
#include "shell/placeholder_screen.h"
#include "shell/preloader_splash.h"
#include "shell/titlescreen.h"

using namespace odelia;
using namespace shell_test;

namespace {

class JourneyTest : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    if (!IsSkipped()) start();
  }

  void nextOnPlaceholder(int frame, const std::string& to) {
    ASSERT_TRUE(screen<PlaceholderScreen>()) << label() << " should stand on a placeholder";
    clickOnScreen(PlaceholderScreen::NEXT_BUTTON);
    throughTransition(frame, to);
  }

  // Past the race's popup; then, in the first race, steering for the quest items until the car
  // stops; in the last, leaving early.
  void playRace() {
    auto race = screen<RaceGame>();
    ASSERT_TRUE(race);
    until([&] { return race->isPaused2; }, "the race's popup");
    seconds(0.3);
    const bool first = game()->currentMission == 1;
    clickOn(first ? RaceGame::HINT_BUTTON : RaceGame::TUTORIAL_BUTTON);
    if (!first) return clickOnScreen(RaceGame::SKIP_BUTTON);
    race_test::KeenDriver driver(runtime);
    for (int i = 0; i < MOST_TICKS && !race->worldGame->endRace; ++i) {
      driver.steer(*race->worldGame, race->worldGame->qItemVector);
      ticks();
    }
    ASSERT_TRUE(race->worldGame->endRace);
    seconds(2);
  }

  // A child treats every step of the care screen, until the transition comes up.
  void playCare() {
    ASSERT_TRUE(screen<CareScreen>()) << label() << " should be a care screen";
    care_test::ChildRubber child(runtime, 7);
    for (int i = 0; i < MOST_TICKS * 10 && !transition()->visible(); ++i) {
      child.play(*screen<CareScreen>());
      ticks();
    }
  }

};

TEST_F(JourneyTest, FromThePreloaderAlongTheWholeJourneyBackToTheTitle) {
  until([&] { return root->currentFrame() == 2; }, "the preloader");
  auto preloader = platform::childAs<PreloaderSplash>(*root, "preloader");
  for (const auto& child : root->children())
    if (!preloader) preloader = std::dynamic_pointer_cast<PreloaderSplash>(child);
  ASSERT_TRUE(preloader);
  until([&] { return preloader->getChildByName(PreloaderSplash::PLAY_BUTTON) != nullptr; }, "the play button");
  seconds(0.5);
  click(*preloader->getChildByName(PreloaderSplash::PLAY_BUTTON));
  ASSERT_EQ(root->currentFrame(), 3);
  ASSERT_TRUE(game());
  ASSERT_TRUE(transition());
  EXPECT_EQ(label(), "Titlescreen");
  EXPECT_EQ(game()->currentMission, 1);

  seconds(2.3);
  clickOnScreen(Titlescreen::CREDITS_BUTTON);
  throughTransition(1, "Credits");
  clickOnScreen("back_button");
  throughTransition(1, "Titlescreen");

  seconds(2.3);
  clickOnScreen(Titlescreen::PLAY_BUTTON);
  ASSERT_EQ(transition()->currentFrame(), 7);
  until([&] { return label() == "RaceGame"; }, "the race");
  EXPECT_FALSE(RaceGame::gogo) << "the race waits behind the transition";
  seconds(0.6);
  click(*transition()->getChildByName(FlashTransition::NEXT_BUTTON));
  until([&] { return !transition()->visible(); }, "the transition into the race to end");
  EXPECT_TRUE(RaceGame::gogo);
  EXPECT_EQ(game()->currentMission, 1);
  playRace();
  throughTransition(2, "HiddenObjects");

  nextOnPlaceholder(6, "Facial");
  playCare();
  throughTransition(3, "HiddenObjects2");
  nextOnPlaceholder(6, "Haircial");
  playCare();
  throughTransition(4, "Makeover");
  nextOnPlaceholder(5, "FlowerShop");
  nextOnPlaceholder(1, "RaceGame");
  EXPECT_EQ(game()->currentMission, 5);
  EXPECT_TRUE(RaceGame::gogo);
  playRace();
  throughTransition(8, "FinalEndScreen");
  nextOnPlaceholder(1, "Titlescreen");
  EXPECT_EQ(game()->currentMission, 1);
  EXPECT_TRUE(screen<Titlescreen>());
}

}  // namespace

// The whole journey on the game's own artwork, driven through the real input path: preloader to
// title, the credits and back, and every screen of the journey back to the title.

#include <gtest/gtest.h>

#include "care/care_screen.h"
#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "search/hidden_objects.h"
#include "shell/game_run.h"
#include "shell/preloader_splash.h"
#include "shell/titlescreen.h"
#include "support/care_players.h"
#include "support/dressup_players.h"
#include "support/race_drivers.h"
#include "support/search_players.h"

using namespace odelia;
using namespace shell_test;

namespace {

class JourneyTest : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    if (!IsSkipped()) start();
  }

  // A quick dresser: a top and a skirt in the wardrobe, roses in the flower shop, done.
  void dressUp() {
    const auto dressup = [this] { return screen<Makeover>(); };
    ASSERT_TRUE(dressup()) << label();
    dressup_test::ChildDresser child(runtime, dressup, 1);
    ASSERT_TRUE(child.openPage(3));
    ASSERT_TRUE(child.toggle(8, 1));
    ASSERT_TRUE(child.toggle(9, 2));
    ASSERT_TRUE(child.press(Makeover::DONE_TAG));
    throughTransition(5, "FlowerShop");
    ASSERT_TRUE(screen<FlowerShop>());
    ASSERT_TRUE(child.openPage(1));
    ASSERT_TRUE(child.turnPage("sub17_4_1"));
    ASSERT_TRUE(child.turnPage(Makeover::CLOSE_TAG));
    ASSERT_TRUE(child.press(Makeover::DONE_TAG));
  }

  // Past the race's popup; then, in the first race, steering for the quest items until the car
  // stops; in the last, leaving early.
  void playRace() {
    auto race = screen<RaceGame>();
    ASSERT_TRUE(race);
    until([&] { return race->isPaused2(); }, "the race's popup");
    seconds(0.3);
    const bool first = game()->currentMission() == 1;
    clickOn(first ? RaceGame::HINT_BUTTON : RaceGame::TUTORIAL_BUTTON);
    if (!first) return clickOnScreen(RaceGame::SKIP_BUTTON);
    race_test::KeenDriver driver(runtime);
    for (int i = 0; i < MOST_TICKS && !race->worldGame()->endRace(); ++i) {
      driver.steer(*race->worldGame(), race->worldGame()->qItemVector());
      ticks();
    }
    ASSERT_TRUE(race->worldGame()->endRace());
    seconds(2);
  }

  // Finds every item of the hidden-object scene; the last find leads on.
  void playSearch() {
    auto search = screen<HiddenObjects>();
    ASSERT_TRUE(search) << label() << " should stand on a hidden-object scene";
    search_test::KeenSearcher keen(runtime);
    const int threeMinutes = 3 * 60 * 30;
    for (int i = 0; i < threeMinutes && search->soughtNumber() >= 0; ++i) {
      keen.play(*search);
      ticks();
    }
    ASSERT_EQ(search->soughtNumber(), -1) << "items left to find on " << label();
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
  EXPECT_EQ(game()->currentMission(), 1);

  seconds(2.3);
  clickOnScreen(Titlescreen::CREDITS_BUTTON);
  throughTransition(1, "Credits");
  clickOnScreen("back_button");
  throughTransition(1, "Titlescreen");

  seconds(2.3);
  clickOnScreen(Titlescreen::PLAY_BUTTON);
  ASSERT_EQ(transition()->currentFrame(), 7);
  until([&] { return label() == "RaceGame"; }, "the race");
  EXPECT_FALSE(RaceGame::gogo()) << "the race waits behind the transition";
  seconds(0.6);
  click(*transition()->getChildByName(FlashTransition::NEXT_BUTTON));
  until([&] { return !transition()->visible(); }, "the transition into the race to end");
  EXPECT_TRUE(RaceGame::gogo());
  EXPECT_EQ(game()->currentMission(), 1);
  playRace();
  throughTransition(2, "HiddenObjects");

  playSearch();
  throughTransition(6, "Facial");
  playCare();
  throughTransition(3, "HiddenObjects2");
  playSearch();
  throughTransition(6, "Haircial");
  playCare();
  throughTransition(4, "Makeover");
  dressUp();
  throughTransition(1, "RaceGame");
  EXPECT_EQ(game()->currentMission(), 5);
  EXPECT_TRUE(RaceGame::gogo());
  playRace();
  throughTransition(8, "FinalEndScreen");
  auto final = screen<EndScreenFinal>();
  ASSERT_TRUE(final);
  EXPECT_EQ(game()->currentMission(), 1);
  EXPECT_EQ(platform::childAs<platform::MovieClip>(*final->body(), "cat17")->currentFrame(), 1) << "her roses";
  clickOnScreen(EndScreenFinal::REPLAY_BUTTON);
  throughTransition(1, "Titlescreen");
  EXPECT_EQ(game()->currentMission(), 1);
  EXPECT_TRUE(screen<Titlescreen>());
}

}  // namespace

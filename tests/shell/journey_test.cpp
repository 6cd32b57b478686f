// The whole journey on the game's own artwork, driven through the real input path: preloader to
// title, the credits and back, and every screen of the journey back to the title.

#include <gtest/gtest.h>

#include "integration/race_drivers.h"
#include "platform/app/object_path.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/asset_loading.h"
#include "shell/game.h"
#include "shell/game_library.h"
#include "shell/placeholder_screen.h"
#include "shell/preloader_splash.h"
#include "shell/shell_test_support.h"
#include "shell/titlescreen.h"
#include "shell/transition.h"

using namespace odelia;
using namespace shell_test;

namespace {

constexpr int kMostTicks = 600;

class JourneyTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (!gameLibrary()) GTEST_SKIP() << "assets/game.xml is not there yet";
    AssetLoading::instance().report(0, 0);
    root = gameLibrary()->createAs<platform::MovieClip>("Main");
    ASSERT_TRUE(root);
    runtime.stage().addChild(root);
  }

  // Ticks until the condition holds; fails after a generous while.
  template <class Condition>
  void until(Condition condition, const std::string& what) {
    for (int i = 0; i < kMostTicks && !condition(); ++i) ticks();
    ASSERT_TRUE(condition()) << "waited in vain for " << what;
  }

  std::shared_ptr<Game> game() const { return Game::singleton(); }
  std::shared_ptr<FlashTransition> transition() const {
    return std::dynamic_pointer_cast<FlashTransition>(Transition::singleton());
  }
  std::string label() const { return game()->currentLabel(); }
  // The screen the game clip shows.
  template <class T = MenuPanel>
  std::shared_ptr<T> screen() const {
    for (const auto& child : game()->children())
      if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
    return nullptr;
  }
  void clickOnScreen(const std::string& name) {
    auto target = screen() ? screen()->getChildByName(name) : nullptr;
    ASSERT_TRUE(target) << "no '" << name << "' on " << label();
    click(*target);
  }

  // After a click that starts a transition: its frame, the screen swapped at the middle, the next
  // button, and the transition out of the way again.
  void throughTransition(int frame, const std::string& to) {
    ASSERT_TRUE(transition()->visible()) << "to " << to;
    EXPECT_EQ(transition()->currentFrame(), frame) << "to " << to;
    until([&] { return label() == to; }, "the screen " + to);
    seconds(0.6);
    auto next = platform::childAs<MovieButton>(*transition(), FlashTransition::NEXT_BUTTON);
    if (next && transition()->visible()) {
      click(*next);
      seconds(0.5);
    }
    until([&] { return !transition()->visible() || !transition()->animation()->isPlaying(); },
          "the transition to " + to + " to play out");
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
    auto popUpButton =
        platform::findObjectByPath(runtime.stage(), first ? RaceGame::HINT_BUTTON : RaceGame::TUTORIAL_BUTTON);
    ASSERT_TRUE(popUpButton);
    click(*popUpButton);
    if (!first) return clickOnScreen(RaceGame::SKIP_BUTTON);
    race_test::KeenDriver driver(runtime);
    for (int i = 0; i < 2 * kMostTicks && !race->worldGame->endRace; ++i) {
      driver.steer(*race->worldGame, race->worldGame->qItemVector);
      ticks();
    }
    ASSERT_TRUE(race->worldGame->endRace);
    seconds(2);
  }

  std::shared_ptr<platform::MovieClip> root;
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
  nextOnPlaceholder(3, "HiddenObjects2");
  nextOnPlaceholder(6, "Haircial");
  nextOnPlaceholder(4, "Makeover");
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

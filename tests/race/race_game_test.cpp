// The race screen on a game clip made in code: waiting for the go flag, the tutorial popups that
// hold the race, the pause menu, pickups and spent objects, the end of the race, leaving early
// and restarting through "Empty".

#include "core/util.h"
#include "race/coin.h"
#include "race/pause_game_message.h"
#include "race/qitem.h"
#include "race_test_support.h"

using namespace odelia;
using namespace race_test;

namespace {

// Plays the race screen inside a game clip, tick by tick, and checks what holds the race, what the
// pickups change and where the clip goes at the end. enterRace() brings the clip to the first tick
// of racing, and the accessors then walk from the game to the race, the world and the player anew
// on each call, so after a restart they give the new objects. Tests set the phase, distance or
// money through the access helpers instead of driving the whole way. Queued keys take effect only
// when ticks run.
class RaceGameTest : public RaceTest {
 protected:
  // Goes to the race in the mission with the go flag set, up to its first tick of racing.
  void enterRace(int mission) {
    game->setCurrentMission(mission);
    RaceGo::set(true);
    // A clip already on the race label, as after a failed race, gets a new race through restart();
    // from another label it moves there.
    if (game->currentLabel() == Game::RACEGAME_TAG)
      RaceGame::restart();
    else
      game->gotoAndStop(Game::RACEGAME_TAG);
    ticks(3);  // created at the render, started on the next tick, racing on the one after
    ASSERT_TRUE(race() && race()->worldGame());
  }
  std::shared_ptr<RaceGame> race() const { return platform::childAs<RaceGame>(*game, "screen"); }
  // Goes through race() unchecked, so this and player() may be used only while the race screen is
  // up.
  std::shared_ptr<WorldGame> world() const { return race()->worldGame(); }
  std::shared_ptr<Player> player() const { return world()->player(); }
  platform::DisplayObjectPtr child(const char* path) const { return Util::getDisplayObjectByPath(race().get(), path); }
  void clickOn(const char* path) {
    auto target = child(path);
    ASSERT_TRUE(target) << path;
    click(*target);
  }
  void dismissHint() {
    clickOn(RaceGame::HINT_BUTTON);
    // Long enough for the panel's slide and the fade after it; at 0.5 seconds the race is still
    // held.
    seconds(0.8);
    ASSERT_FALSE(race()->isPaused2());
  }
  std::vector<std::shared_ptr<PauseGameMessage>> menus() const {
    std::vector<std::shared_ptr<PauseGameMessage>> found;
    for (const auto& c : race()->children())
      if (auto menu = std::dynamic_pointer_cast<PauseGameMessage>(c)) found.push_back(menu);
    return found;
  }
  std::string text(const char* name) const { return platform::childAs<platform::TextField>(*race(), name)->text(); }
  // The car moves on the next tick.
  bool racing() {
    // Uses up one tick, so a call made while the race runs also moves the world on.
    const double before = player()->x();
    ticks();
    return player()->x() != before;
  }
};

TEST_F(RaceGameTest, WaitsForTheGoFlagThenPutsTheWorldAtTheBottomAndTheLayerAtStage0Minus15) {
  // Leftover counts from before, to show that entering the race clears them. Types run from 1 to
  // 4, so entry 0 is unused.
  setCollected(*game, {0, 2, 2, 2, 2});
  game->gotoAndStop(Game::RACEGAME_TAG);
  ticks(5);
  ASSERT_TRUE(race());
  EXPECT_FALSE(race()->worldGame());
  EXPECT_EQ(race()->gameZone(), "race_game");
  EXPECT_EQ(game->qItemsCollected(), (std::array<int, 5>{}));
  RaceGo::set(true);
  ticks();
  ASSERT_TRUE(world());
  EXPECT_EQ(race()->getChildIndex(world().get()), 0);
  EXPECT_EQ((platform::Point{world()->x(), world()->y()}), RaceGame::WORLD_POSITION);
  EXPECT_EQ(world()->dynamicLayer()->localToGlobal({0, 0}), (platform::Point{0, -15}));
  EXPECT_EQ(player()->localToGlobal({0, 0}), (platform::Point{-600, 85}));
}

TEST_F(RaceGameTest, TheFirstRaceRunsOneTickThenItsHintHoldsItUntilItsButton) {
  enterRace(1);
  // The car starts at -600, so -576 is a single step of 24; the ten ticks further down must add
  // nothing to it.
  EXPECT_EQ(player()->x(), -576);
  EXPECT_TRUE(child(RaceGame::HINT)->visible());
  EXPECT_FALSE(child(RaceGame::SKIP_BUTTON)->visible());
  EXPECT_FALSE(child(RaceGame::MONEY_TEXT)->visible());
  EXPECT_FALSE(child(RaceGame::PIGGIE)->visible());
  EXPECT_EQ(text("item2_text"), "0/3");
  EXPECT_EQ(platform::childAs<platform::MovieClip>(*race(), "GUIQuestItem4")->currentFrame(), 1);
  ticks(10);
  EXPECT_EQ(player()->x(), -576);
  const double panelY = child("popHintTut/popPop")->y();
  clickOn(RaceGame::HINT_BUTTON);
  seconds(0.5);
  // The panel has slid 300 down by now, but the hold is released only once the fade is over too,
  // 0.8 seconds after the click.
  EXPECT_EQ(child("popHintTut/popPop")->y(), panelY + 300);
  EXPECT_TRUE(race()->isPaused2()) << "until the hint has faded";
  seconds(0.3);
  EXPECT_FALSE(child(RaceGame::HINT)->visible());
  EXPECT_FALSE(race()->isPaused2());
  EXPECT_TRUE(racing());
}

TEST_F(RaceGameTest, TwoPressesOpenOneMenuWhichResumesByClickAndByTheKeyP) {
  enterRace(1);
  dismissHint();
  // Taken once and used again later, when the open menu covers the button at this same point.
  const platform::Point pause = pointOn(*child(RaceGame::PAUSE_BUTTON));
  for (int press = 0; press < 2; ++press)
    for (auto kind : {platform::InputEvent::Kind::PointerDown, platform::InputEvent::Kind::PointerUp})
      pointer(kind, pause);
  ticks();
  ASSERT_EQ(menus().size(), 1u);
  auto first = menus()[0];
  // The menu goes in directly below the "menuSpacer" clip, which fixes its depth among the popups.
  EXPECT_EQ(race()->getChildIndex(first.get()), race()->getChildIndex(child("menuSpacer").get()) - 1);
  EXPECT_FALSE(racing());
  pointer(platform::InputEvent::Kind::PointerDown, pause);  // on the menu's backdrop now
  pointer(platform::InputEvent::Kind::PointerUp, pause);
  ticks();
  EXPECT_EQ(menus().size(), 1u);

  click(*first->getChildByName(PauseGameMessage::RESUME_BUTTON));
  EXPECT_TRUE(menus().empty());
  EXPECT_FALSE(race()->isPaused());
  EXPECT_TRUE(racing());

  clickOn(RaceGame::PAUSE_BUTTON);
  ASSERT_EQ(menus().size(), 1u);
  // `first` still owns the closed menu, so the new one can't have been given the same address.
  EXPECT_NE(menus()[0], first);
  // Neither this button nor the logo closes the menu: the next line needs menus()[0] again, and
  // the key P closes it only afterwards.
  click(*menus()[0]->getChildByName(PauseGameMessage::MORE_GAMES_BUTTON));
  click(*menus()[0]->getChildByName(MenuPanel::LOGO_BUTTON));
  EXPECT_EQ(root->games, 1);
  EXPECT_EQ(root->logos, 1);
  keyDown(KEY_P);
  ticks();
  EXPECT_TRUE(menus().empty());
  EXPECT_TRUE(racing());
}

TEST_F(RaceGameTest, ResumingWhileTheLastRacesTutorialHoldsLeavesItHeld) {
  enterRace(5);
  EXPECT_TRUE(child(RaceGame::TUTORIAL)->visible());
  EXPECT_TRUE(child(RaceGame::SKIP_BUTTON)->visible());
  for (const char* hidden : {"holder", "GUIQuestItem1", "GUIQuestItem4", "item1_text", "item4_text"})
    EXPECT_FALSE(child(hidden)->visible()) << hidden;
  EXPECT_EQ(world()->moneyVector().size(), 5u);
  clickOn(RaceGame::PAUSE_BUTTON);
  ASSERT_EQ(menus().size(), 1u);
  // The pause and the tutorial hold the race separately. P ends the pause, so isPaused() turns
  // false, but the car stands until the tutorial's own button is clicked.
  keyDown(KEY_P);
  ticks();
  EXPECT_TRUE(menus().empty());
  EXPECT_FALSE(race()->isPaused());
  EXPECT_FALSE(racing());
  clickOn(RaceGame::TUTORIAL_BUTTON);
  EXPECT_FALSE(child(RaceGame::TUTORIAL)->visible());
  EXPECT_TRUE(racing());
}

TEST_F(RaceGameTest, TakenPickupsFlyOffAndCountAndSpentOnesLeaveTheirListAndTheRoad) {
  enterRace(1);
  dismissHint();
  ticks(42);  // pickups wait for the end of the intro
  world()->addQuestItem();
  world()->addMoney();
  // The newest objects are the last in their lists. These pointers keep both alive after the world
  // lets go of them, so that their parents can be checked at the end.
  auto item = world()->qItemVector().back();
  auto coin = world()->moneyVector().back();
  // Places both on the car, so the next tick takes them.
  for (const auto& pickup : {item->self(), coin->self()}) pickup->setPosition({player()->x(), player()->y()});
  ticks();
  ASSERT_TRUE(item->collected && coin->collected);
  EXPECT_EQ(game->qItemsCollected()[item->type()], 1);
  EXPECT_EQ(race()->currentMoney(), 10);
  // The text is read one tick after the pickup was counted.
  ticks();
  EXPECT_EQ(text(("item" + std::to_string(item->type()) + "_text").c_str()), "1/3");
  // Catches the effects halfway: the pickups have reached y 600, the icon still has its filter and
  // the piggy bank is enlarged. Half a second later both are back to normal.
  seconds(0.3);
  EXPECT_EQ(item->y(), 600);
  EXPECT_EQ(coin->y(), 600);
  auto icon = child(("GUIQuestItem" + std::to_string(item->type())).c_str());
  EXPECT_EQ(icon->filters().size(), 1u);
  EXPECT_GT(child(RaceGame::PIGGIE)->scaleX(), 1);
  seconds(0.5);
  EXPECT_TRUE(icon->filters().empty());
  EXPECT_EQ(child(RaceGame::PIGGIE)->scaleX(), 1);
  const auto listed = [](const auto& list, const auto& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  EXPECT_TRUE(listed(world()->qItemVector(), item)) << "taken pickups ride on until they are spent";

  seconds(1.5);
  EXPECT_FALSE(listed(world()->moneyVector(), coin));
  EXPECT_FALSE(coin->parent());
  EXPECT_FALSE(listed(world()->qItemVector(), item));
  EXPECT_FALSE(item->parent());
}

TEST_F(RaceGameTest, TheDisplayShowsTheMoneyAndTheDistanceUnclamped) {
  game->setTotalMoney(40);
  enterRace(5);
  EXPECT_EQ(text(RaceGame::MONEY_TEXT), "40$");
  RaceGameTestAccess::currentMoney(*race()) = 10;
  const auto marker = child("progressBar/miniOdelia");
  // A distance of 90 moves the marker by 150, starting from -150: 180 gives 150, the right end of
  // the bar, and 270 gives 300, well past it. The tutorial still holds the race, so the ticks
  // refresh the display without adding distance.
  for (const auto& [distance, x] : {std::pair{0.0, -150.0}, {90.0, 0.0}, {180.0, 150.0}, {270.0, 300.0}}) {
    WorldGameTestAccess::distanceTraveled(*world()) = distance;
    ticks();
    EXPECT_DOUBLE_EQ(marker->x(), x) << distance;
  }
  EXPECT_EQ(text(RaceGame::MONEY_TEXT), "50$");
}

TEST_F(RaceGameTest, TheEndPassesWithEveryCountMetOrInTheLastRaceAndFailsOtherwise) {
  struct Case {
    int mission;
    std::array<int, 5> counts;
    const char* leadsTo;  // null: the fail popup
  };
  // In mission 1, two items of type 4 are one too few, while four of type 2 are one more than
  // needed and still pass. Mission 5 passes with nothing collected.
  const Case cases[] = {
      {1, {0, 3, 3, 3, 2}, nullptr}, {1, {0, 3, 4, 3, 3}, "HiddenObjects"}, {5, {}, "FinalEndScreen"}};
  for (const Case& c : cases) {
    // Put back in every case, because a passed race adds to the total.
    game->setTotalMoney(40);
    enterRace(c.mission);
    RaceGameTestAccess::currentMoney(*race()) = 30;
    // Has to follow enterRace(), since entering a race clears the counts. The money above belongs
    // to the race just built.
    setCollected(*game, c.counts);
    WorldGameTestAccess::setPhase(*world(), WorldGame::Phase::Arrived);
    ticks();
    auto failPopUp = child(RaceGame::FAIL_POP_UP);
    if (!c.leadsTo) {
      EXPECT_TRUE(failPopUp->visible());
      seconds(0.5);
      EXPECT_EQ(failPopUp->alpha(), 1);
      EXPECT_EQ(game->TotalMoney(), 40);
      // The fail popup stays until a button is pressed; nothing moves the clip on by itself.
      seconds(3);
      EXPECT_EQ(game->currentLabel(), Game::RACEGAME_TAG);
      continue;
    }
    EXPECT_FALSE(failPopUp->visible()) << c.leadsTo;
    // The race's 30 join the 40 on arrival, before the clip leaves; the move itself comes between
    // 1.9 and 2.1 seconds later.
    EXPECT_EQ(game->TotalMoney(), 70) << c.leadsTo;
    seconds(1.9);
    EXPECT_EQ(game->currentLabel(), Game::RACEGAME_TAG) << c.leadsTo;
    seconds(0.2);
    EXPECT_EQ(game->currentLabel(), c.leadsTo);
  }
}

TEST_F(RaceGameTest, RestartingFromTheFailPopUpOrTheMenuBuildsANewRaceKeepingTheMoney) {
  game->setTotalMoney(40);
  enterRace(1);
  setCollected(*game, {0, 3, 3, 3, 2});
  WorldGameTestAccess::setPhase(*world(), WorldGame::Phase::Arrived);
  ticks();
  // Keeps the old race alive, so that comparing pointers proves a new one was built.
  auto failed = race();
  clickOn(RaceGame::RESET_BUTTON);
  EXPECT_EQ(game->currentLabel(), Game::RACEGAME_TAG);
  // The label reads as the race again straight after the click, but the new screen and its world
  // need these ticks to appear.
  ticks(2);
  ASSERT_NE(race(), failed);
  EXPECT_EQ(game->qItemsCollected(), (std::array<int, 5>{}));
  EXPECT_TRUE(race()->worldGame()) << "the go flag is still set";
  ticks();
  EXPECT_TRUE(child(RaceGame::HINT)->visible());
  EXPECT_EQ(game->TotalMoney(), 40);

  enterRace(5);
  clickOn(RaceGame::PAUSE_BUTTON);
  auto paused = race();
  click(*menus()[0]->getChildByName(PauseGameMessage::REPLAY_BUTTON));
  ticks(3);
  ASSERT_NE(race(), paused);
  EXPECT_TRUE(child(RaceGame::TUTORIAL)->visible()) << "mission 5 again, with its tutorial";
}

TEST_F(RaceGameTest, LeavingTheLastRaceEarlyAddsNothing) {
  game->setTotalMoney(40);
  enterRace(5);
  RaceGameTestAccess::currentMoney(*race()) = 20;
  // The tutorial lies above the skip button and its backdrop covers the whole screen, so it has to
  // go first.
  clickOn(RaceGame::TUTORIAL_BUTTON);
  clickOn(RaceGame::SKIP_BUTTON);
  // Skipping leaves at once, without the delay of a race that was finished, and the 20 collected
  // are not added.
  EXPECT_EQ(game->currentLabel(), Game::FINALENDSCREEN_TAG);
  EXPECT_EQ(game->TotalMoney(), 40);
}

}  // namespace

// The race on the game's own artwork, played through the real input path: clicks on the screen's
// buttons and arrow keys, tick by tick.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/util.h"
#include "dressup/flower_shop.h"
#include "race/background.h"
#include "race/car.h"
#include "race/coin.h"
#include "race/pause_game_message.h"
#include "race/qitem.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game_run.h"
#include "shell/titlescreen.h"
#include "support/race_drivers.h"

using namespace odelia;
using namespace shell_test;
using namespace race_test;

namespace {

// Plays whole races with clicks and keys. A test starts on a label, gets past the popup, lets a
// driver choose keys on each tick until the world reports the end, and then checks counts, money
// and the transition. The race and its world are looked up again on every call, because a restart
// replaces the screen and a kept pointer would show the old race.
class RaceRun : public GameRun {
 protected:
  // The game, started on the label as --screen does, its randomness seeded.
  void startOn(const std::string& screenLabel, uint32_t seed = 1) {
    // Seeded before the game starts, so that whatever is drawn at random while the screen is built
    // repeats from run to run.
    platform::seedRandom(seed);
    start(screenLabel);
    ticks(2);
    ASSERT_TRUE(game());
    ASSERT_EQ(label(), screenLabel);
  }

  std::shared_ptr<RaceGame> race() const { return screen<RaceGame>(); }
  // Goes straight through the race pointer, so it may be used only while the race is the current
  // screen.
  WorldGame& world() const { return *race()->worldGame(); }
  void key(const std::string& name) {
    for (auto kind : {platform::InputEvent::Kind::KeyDown, platform::InputEvent::Kind::KeyUp}) {
      // The name must be one that keyCode knows, as the result is used unchecked. Down and up each
      // get their own tick.
      runtime.input().queue(platform::InputEvent::key(kind, *Input::keyCode(name)));
      ticks();
    }
  }

  // Through the hint or the tutorial, once the race shows it.
  void pastThePopUp() {
    // While a transition still shows another screen, race() is null, so it is tested before the
    // pause state.
    until([&] { return race() && race()->isPaused2(); }, "the race's popup");
    seconds(0.3);
    // Mission one shows the hint and the others the tutorial, each with its own button.
    clickOn(game()->currentMission() == 1 ? RaceGame::HINT_BUTTON : RaceGame::TUTORIAL_BUTTON);
    until([&] { return !race()->isPaused2(); }, "the popup to let the race go");
  }
  // Drives until the world reports the end, each tick choosing the keys.
  template <class Steer>
  void driveToTheEnd(Steer steer) {
    // The limit keeps a race that never finishes from hanging the test; the assertion below then
    // reports it.
    for (int i = 0; i < MOST_TICKS && !world().endRace(); ++i) {
      steer();
      ticks();
    }
    ASSERT_TRUE(world().endRace()) << "the race never ended";
  }
  // Each kind has to reach its own number and a surplus of one does not help another: where three
  // of each are needed, 5 3 3 2 fails. Index 0 is not used.
  bool questPassed() const {
    for (int kind = 1; kind <= 4; ++kind)
      if (game()->qItemsCollected()[kind] < game()->requiredQItems()[kind]) return false;
    return true;
  }
  // Lists the four counts in order, for example "3 2 4 3 ", for failure messages and the printed
  // table.
  std::string questCounts() const {
    std::string counts;
    for (int kind = 1; kind <= 4; ++kind) counts += std::to_string(game()->qItemsCollected()[kind]) + " ";
    return counts;
  }
};

TEST_F(RaceRun, MissionOnePassedLeadsToTheFirstSearchTwoSecondsAfterTheEnd) {
  startOn("Titlescreen");
  seconds(2.3);
  clickOn(Titlescreen::PLAY_BUTTON);
  throughTransition(7, "RaceGame");
  ASSERT_TRUE(RaceGame::gogo());
  pastThePopUp();
  KeenDriver driver(runtime);
  // Gives the driver the quest items to go after; in mission five the tests pass the coins
  // instead.
  driveToTheEnd([&] { driver.steer(world(), world().qItemVector()); });
  ASSERT_TRUE(questPassed()) << questCounts();
  // The two waits close in on the two-second pause: nothing yet after 1.9 seconds, the transition
  // there after 2.1.
  seconds(1.9);
  EXPECT_FALSE(transition()->visible()) << "the race waits two seconds before it leaves";
  seconds(0.2);
  ASSERT_TRUE(transition()->visible());
  // The transition's frame tells which passage is played: 2 after mission one, 8 after mission
  // five.
  EXPECT_EQ(transition()->currentFrame(), 2);
  throughTransition(2, "HiddenObjects");
}

TEST_F(RaceRun, MissionOneFailedShowsThePopUpAndRestartKeepsTheMoney) {
  startOn("RaceGame");
  // Set before the race is lost, so that the restart below has an amount to keep.
  game()->setTotalMoney(40);
  pastThePopUp();
  ArrowKeys keys(runtime);
  keys.hold("UP");  // along the upper kerb all the way: most items pass below
  // The steering is empty because the held key does all the driving.
  driveToTheEnd([] {});
  ASSERT_FALSE(questPassed()) << questCounts();
  auto popUp = find(RaceGame::FAIL_POP_UP);
  ASSERT_TRUE(popUp);
  EXPECT_TRUE(popUp->visible());
  seconds(0.6);
  EXPECT_DOUBLE_EQ(popUp->alpha(), 1);
  // With the 0.6 seconds above this makes 3.1, well past the two seconds after which a passed race
  // moves on.
  seconds(2.5);
  EXPECT_FALSE(transition()->visible()) << "a failed race goes nowhere";

  // Keeping the old screen alive also keeps its address taken, so a different pointer really means
  // a new screen.
  const auto before = race();
  clickOn(RaceGame::RESET_BUTTON);
  ticks();
  ASSERT_TRUE(race());
  EXPECT_NE(race(), before) << "restart builds the race screen anew";
  EXPECT_EQ(label(), "RaceGame");
  EXPECT_EQ(game()->qItemsCollected(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(game()->TotalMoney(), 40);
  until([&] { return race()->isPaused2(); }, "the hint of the new race");
}

TEST_F(RaceRun, MissionFiveTakesCoinsToTheFinalScreen) {
  startOn("FlowerShop");
  // A starting amount above zero shows that the coins are added to the money and do not replace
  // it.
  game()->setTotalMoney(30);
  ASSERT_TRUE(screen<FlowerShop>());
  seconds(1);  // its buttons pop in
  clickOnScreen(Makeover::DONE_TAG);
  throughTransition(1, "RaceGame");
  ASSERT_EQ(game()->currentMission(), 5);
  // Mission five collects coins, so the quest items' display has to be hidden.
  for (const char* hidden : {"holder", "GUIQuestItem1", "item4_text"}) EXPECT_FALSE(find(hidden)->visible()) << hidden;
  EXPECT_FALSE(find(RaceGame::HINT)->visible());

  until([&] { return race()->isPaused2(); }, "the tutorial");
  // The car's x must not change at all during the second that follows, hence the exact comparison.
  const double heldAt = world().player()->x();
  seconds(1);
  EXPECT_EQ(world().player()->x(), heldAt) << "the tutorial holds the race";
  pastThePopUp();
  KeenDriver driver(runtime);
  driveToTheEnd([&] { driver.steer(world(), world().moneyVector()); });
  const double taken = race()->currentMoney();
  EXPECT_GT(taken, 0);
  // The coins come in tens, so a remainder would mean a wrong value was added.
  EXPECT_EQ(std::fmod(taken, 10), 0);
  seconds(2.1);
  // The total is read only after the end of the race: with 120 taken it must be 150.
  EXPECT_EQ(game()->TotalMoney(), 30 + taken);
  throughTransition(8, "FinalEndScreen");
}

TEST_F(RaceRun, PauseOpensOneMenuAndResumesByClickAndByTheKey) {
  startOn("RaceGame");
  until([&] { return race()->isPaused2(); }, "the hint");
  const auto menus = [&] {
    int open = 0;
    for (const auto& child : race()->children()) open += dynamic_cast<PauseGameMessage*>(child.get()) ? 1 : 0;
    return open;
  };
  // The point is worked out once, so the second press lands on the same spot even with the menu
  // already open over the button.
  const platform::Point pause = pointOn(*find(RaceGame::PAUSE_BUTTON));
  for (int press = 0; press < 2; ++press)
    for (auto kind : {platform::InputEvent::Kind::PointerDown, platform::InputEvent::Kind::PointerUp})
      pointer(kind, pause);
  ticks(2);
  EXPECT_EQ(menus(), 1) << "two presses open one menu";
  key("p");
  ticks();
  EXPECT_EQ(menus(), 0);
  // The menu and the hint hold the race separately, so closing the menu must not let go of what
  // the hint holds.
  EXPECT_TRUE(race()->isPaused2()) << "resuming leaves the hint holding the race";
  pastThePopUp();

  seconds(2);
  clickOn(RaceGame::PAUSE_BUTTON);
  ticks();
  ASSERT_EQ(menus(), 1);
  // The distance stands still while the menu is open and grows again after it, which shows both
  // the hold and the release.
  const double distance = world().distanceTraveled();
  seconds(1);
  EXPECT_EQ(world().distanceTraveled(), distance) << "the menu holds the race";
  clickOn("resume_button");
  ticks(2);
  EXPECT_EQ(menus(), 0);
  EXPECT_GT(world().distanceTraveled(), distance);
}

TEST_F(RaceRun, ReplayFromTheMenuInMissionFiveStartsItAgainWithItsTutorial) {
  startOn("RaceGame");
  game()->setCurrentMission(5);
  // The mission is set first and the race then built again, so that the new screen is made for
  // mission five.
  RaceGame::restart();
  ticks();
  pastThePopUp();
  seconds(3);
  clickOn(RaceGame::PAUSE_BUTTON);
  ticks();
  clickOn("replayButton");
  ticks();
  EXPECT_EQ(race()->currentMoney(), 0);
  // Checks the tutorial itself as well as the pause, since the hint holds the race in the same
  // way.
  until([&] { return race()->isPaused2() && find(RaceGame::TUTORIAL)->visible(); }, "the tutorial again");
}

TEST_F(RaceRun, LeavingMissionFiveEarlyAddsNothing) {
  startOn("RaceGame");
  game()->setCurrentMission(5);
  game()->setTotalMoney(20);
  RaceGame::restart();
  ticks();
  pastThePopUp();
  KeenDriver driver(runtime);
  // Leaves only once there is a coin to lose; otherwise an unchanged total would prove nothing.
  until(
      [&] {
        driver.steer(world(), world().moneyVector());
        return race()->currentMoney() > 0;
      },
      "a coin");
  clickOn(RaceGame::SKIP_BUTTON);
  ASSERT_TRUE(transition()->visible());
  EXPECT_EQ(transition()->currentFrame(), 8);
  until([&] { return label() == "FinalEndScreen"; }, "the final screen");
  // Still 20: coins join the total when the race is driven to its end, not as they are caught.
  EXPECT_EQ(game()->TotalMoney(), 20);
}

// Every name the race's code looks up is in its artwork, on every frame where the code looks.
TEST_F(RaceRun, EveryNameTheRaceLooksUpIsInItsArtwork) {
  const auto& library = *gameLibrary();
  // A missing symbol is noted without ending the test and gives null, which is why later loops
  // test the pointer first.
  const auto built = [&](const std::string& symbol) {
    auto clip = library.createAs<platform::MovieClip>(symbol);
    EXPECT_TRUE(clip) << symbol;
    if (clip) runtime.stage().addChild(clip);
    return clip;
  };
  // A path may go down through several clips, its names parted by slashes.
  const auto expectAt = [](platform::DisplayObject* from, const std::string& path, const std::string& where) {
    EXPECT_TRUE(Util::getDisplayObjectByPath(from, path)) << where << ": no '" << path << "'";
  };

  auto screen = built("RaceGame");
  ASSERT_TRUE(screen);
  for (const char* path : {RaceGame::MSG_INDEX, RaceGame::PIGGIE, RaceGame::MONEY_TEXT, RaceGame::HOLDER,
                           "progressBar/distanceBar", "progressBar/miniOdelia", RaceGame::PAUSE_BUTTON,
                           RaceGame::SKIP_BUTTON, RaceGame::RESET_BUTTON, RaceGame::FAIL_GAMES_BUTTON,
                           RaceGame::HINT_BUTTON, RaceGame::TUTORIAL_BUTTON})
    expectAt(screen.get(), path, "RaceGame");
  for (int kind = 1; kind <= Qitem::TYPES; ++kind) {
    expectAt(screen.get(), "item" + std::to_string(kind) + "_text", "RaceGame");
    auto icon = platform::childAs<platform::MovieClip>(*screen, "GUIQuestItem" + std::to_string(kind));
    ASSERT_TRUE(icon) << kind;
    // The icon needs a frame for each of the five missions.
    EXPECT_GE(icon->totalFrames(), 5) << "a frame per mission";
  }
  auto menu = built("PauseGameMessage");
  for (const char* name : {PauseGameMessage::RESUME_BUTTON, PauseGameMessage::REPLAY_BUTTON,
                           PauseGameMessage::MORE_GAMES_BUTTON, MenuPanel::LOGO_BUTTON})
    expectAt(menu.get(), name, "PauseGameMessage");

  auto world = built("WorldGame");
  for (const char* name : {WorldGame::FAR_STRIP, WorldGame::SKY_STRIP, WorldGame::NEAR_STRIP, WorldGame::ROAD_STRIP,
                           WorldGame::ROAD_BASE, WorldGame::DYNAMIC_LAYER})
    expectAt(world.get(), name, "WorldGame");
  for (const char* name : Background::DESTINATION_NAMES)
    expectAt(world.get(), std::string(WorldGame::NEAR_STRIP) + "/" + name, "WorldGame");

  for (const char* symbol : {"Player", "EnemyCar"}) {
    auto car = built(symbol);
    // A name can be on one frame and absent from another, so the clip is set to every frame in
    // turn before looking.
    for (int frame = 1; car && frame <= car->totalFrames(); ++frame) {
      car->gotoAndStop(frame);
      for (const char* name : {Car::WHEEL_BACK, Car::WHEEL_FRONT, Car::HIT_ZONE})
        expectAt(car.get(), name, std::string(symbol) + " frame " + std::to_string(frame));
    }
  }
  auto item = built("Qitem");
  for (int kind = 1; item && kind <= Qitem::TYPES; ++kind) {
    // The item's frame is its kind, and the mark on it has frames of its own for the missions.
    item->gotoAndStop(kind);
    auto mark = platform::childAs<platform::MovieClip>(*item, Qitem::MISSION_MARK);
    ASSERT_TRUE(mark) << "Qitem frame " << kind;
    EXPECT_GE(mark->totalFrames(), 5) << "a frame per mission";
  }
}

// A child who tries: see ChildDriver. ODELIA_RACE_SEEDS=N plays more races for a closer figure.
TEST_F(RaceRun, AChildWhoTriesCatchesThreeOfEachKind) {
  const char* more = std::getenv("ODELIA_RACE_SEEDS");
  const int races = more ? std::atoi(more) : 10;
  startOn("RaceGame");
  int passed = 0;
  for (int seed = 1; seed <= races; ++seed) {
    // Each race gets its own seed, set before the restart that builds it, and the child gets the
    // same number, so a single race can be played again from its seed.
    platform::seedRandom(seed);
    RaceGame::restart();
    ticks();
    pastThePopUp();
    ChildDriver child(runtime, seed);
    driveToTheEnd([&] { child.steer(world()); });
    passed += questPassed() ? 1 : 0;
    std::printf("race %d: %s\n", seed, questCounts().c_str());
  }
  std::printf("a child passed %d of %d races\n", passed, races);
  // At least eight in ten must pass, in whole numbers to avoid rounding: with 10 races, 8 passes
  // give 80 against 80 and hold, 7 give 70 and fail.
  EXPECT_GE(passed * 10, races * 8);
}

}  // namespace

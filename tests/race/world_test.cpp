// The race world on a small library made in code: the intro, the lap and the autopilot on their
// ticks, the spawning of quest items, the strips' wraps, the depth order, the road band and the
// bumps, and the stop at the destination.

#include <algorithm>
#include <map>

#include "race/background.h"
#include "race/enemy_car.h"
#include "race/qitem.h"
#include "race/road.h"
#include "race/world_game.h"
#include "race_test_support.h"

using namespace odelia;
using namespace race_test;

namespace {

// The car drives in from x -600 at 24 units a tick, so after 42 ticks it stands at 408.
constexpr int INTRO_TICKS = 42;
// A ceiling for waiting loops, well above the 501 ticks of a lap, so a condition that never comes
// true fails the test and does not hang it.
constexpr int ENOUGH_TICKS = 2000;

// The fixture puts a WorldGame on the stage in its starting state, with the intro still to run.
// Tests move it on with drive(), wait for a state with firstTickWhen(), and can jump straight to a
// phase through WorldGameTestAccess.
class WorldTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    world = library->createAs<WorldGame>("WorldGame");
    runtime.stage().addChild(world);
    world->setPosition(RaceGame::WORLD_POSITION);
    ticks();  // the world's first frame
    player = world->player();
    // The player is fetched after the world's first frame; a fatal failure here keeps the test
    // body from running with a null player.
    ASSERT_TRUE(player);
  }

  // One tick with the world's update in it, after the tween clock as in the race.
  void drive(int count = 1) {
    for (int i = 0; i < count; ++i) {
      ticks();
      world->updateWorld();
    }
  }
  // The next drive() after this is driving tick 1, the origin of the tick numbers in the tests
  // below.
  void finishIntro() {
    drive(INTRO_TICKS);
    ASSERT_FALSE(world->beginRace());
  }
  // The first driving tick on which the condition holds, or 0.
  template <class Condition>
  int firstTickWhen(Condition condition, int most = ENOUGH_TICKS) {
    // Ticks are counted from this call, not from the start of the race, and the world is left
    // standing on the tick that met the condition. A second wait therefore has to add the result
    // of the first.
    for (int tick = 1; tick <= most; ++tick) {
      drive();
      if (condition()) return tick;
    }
    return 0;
  }
  std::shared_ptr<ScrollingStrip> strip(const char* name) const {
    return platform::childAs<ScrollingStrip>(*world, name);
  }
  // The car and the town's clips have different parents, so their own x values cannot be compared;
  // stage positions can.
  double stageX(const platform::DisplayObject& object) const { return object.localToGlobal({0, 0}).x; }

  std::shared_ptr<WorldGame> world;
  std::shared_ptr<Player> player;
};

TEST_F(WorldTest, CreationPutsTheLayerAtStage0Minus15AndSpawnsInTheWiderBand) {
  EXPECT_EQ(world->dynamicLayer()->localToGlobal({0, 0}), (platform::Point{0, -15}));
  EXPECT_EQ((platform::Point{player->x(), player->y()}), (platform::Point{-600, 100}));
  EXPECT_EQ(world->playerSpeed(), 30);
  EXPECT_EQ(world->bufferDistance(), 15);
  ASSERT_EQ(world->enemyCarVector().size(), 1u);
  EXPECT_EQ(world->enemyCarVector()[0]->x(), 1200);
  EXPECT_TRUE(world->moneyVector().empty()) << "coins only in the last mission";
  EXPECT_EQ(world->roadLimit(), WorldGame::ROAD_BAND) << "from the first frame on";

  // Lanes drawn at creation lie in the wide band, later ones in the road band.
  for (int i = 0; i < 200; ++i) world->addEnemyCar();
  // The search starts at the second car because the first was drawn at creation, in the wider
  // band, and may lie outside the limits checked here.
  const auto [low, high] = std::minmax_element(world->enemyCarVector().begin() + 1, world->enemyCarVector().end(),
                                               [](const auto& a, const auto& b) { return a->y() < b->y(); });
  EXPECT_GE((*low)->y(), -26);
  EXPECT_LT((*high)->y(), 261);
  // With 200 even draws over a band about 287 high, the chance that none lands near its lower end
  // is below one in a million, so this shows that the whole band is used.
  EXPECT_GT((*high)->y(), 240);
}

TEST_F(WorldTest, TheIntroTakes42TicksAndMovesNothingButTheCar) {
  // Both keys stay down through the whole intro and after it. The car's straight path shows that
  // they are ignored, and the first driving tick then moves it down with no new key press.
  keyDown(RIGHT);
  keyDown(DOWN);
  for (int tick = 1; tick <= INTRO_TICKS; ++tick) {
    ASSERT_TRUE(world->beginRace()) << tick;
    drive();
    EXPECT_EQ(player->x(), -600 + 24 * tick) << "steering is off in the intro";
  }
  EXPECT_FALSE(world->beginRace());
  EXPECT_FALSE(player->brainDead);
  EXPECT_EQ(player->y(), 100);
  EXPECT_EQ(world->enemyCarVector()[0]->x(), 1200);
  // Distance, frame count and quest items must still be at their start when driving begins, or the
  // tick numbers of the lap and of the spawns would shift.
  EXPECT_EQ(world->distanceTraveled(), 0);
  EXPECT_EQ(world->eCF(), 0);
  EXPECT_TRUE(world->qItemVector().empty());
  for (const char* name : {"road1", "road2", "bgb1", "bgb2", "bgf1"}) EXPECT_EQ(strip(name)->x(), 0) << name;
  drive();
  EXPECT_GT(player->y(), 100) << "steering is on once the intro is over";
}

TEST_F(WorldTest, TheLapEndsOnDrivingTick501AndTheAutopilotStartsOn550) {
  finishIntro();
  const int lapEnd = firstTickWhen([&] { return world->YOLO(); });
  EXPECT_EQ(lapEnd, 501);
  EXPECT_FALSE(world->spawnAllow());
  // The second wait begins at the end of the lap, so its 49 ticks are added to the 501.
  EXPECT_EQ(lapEnd + firstTickWhen([&] { return world->YOAO(); }), 550);
  EXPECT_TRUE(world->autoPilot());
  EXPECT_TRUE(player->brainDead);
  EXPECT_FALSE(world->searchForDestination()) << "until the car is in its lane";
  // The test makes no updateWorld() call in this second, so the car's move to y 0 and the start of
  // the search come from the running clock alone.
  seconds(1);
  EXPECT_EQ(player->y(), 0);
  EXPECT_TRUE(world->searchForDestination());
}

TEST_F(WorldTest, The20thQuestItemSpawnsOnDrivingTick420AndNoKindHasASixth) {
  finishIntro();
  EXPECT_EQ(firstTickWhen([&] { return world->qItemVector().size() >= 20; }), 420);
  // This runs to driving tick 520, past the end of the lap at 501, and the count has to stay at
  // 20, which is four kinds of five each.
  drive(100);
  const int spawned = static_cast<int>(world->qItemVector().size());
  EXPECT_EQ(spawned, 20);
  for (int type = 1; type <= 4; ++type) EXPECT_EQ(world->qItems()[type], 5) << type;
  for (const auto& item : world->qItemVector()) {
    EXPECT_EQ(item->currentFrame(), item->type());
    EXPECT_EQ(platform::childAs<platform::MovieClip>(*item, Qitem::MISSION_MARK)->currentFrame(), 1);
  }

  // The last free kind is the one drawn, however long it takes; then nothing spawns.
  WorldGameTestAccess::qItems(*world) = {0, 5, 5, 4, 5};
  // The counts add up to 19 and kind 3 has the one free place, so a draw of a full kind has to be
  // repeated until 3 comes up. The vector still holds the 20 items spawned before, so this one is
  // the 21st.
  world->addQuestItem();
  EXPECT_EQ(world->qItemVector().back()->type(), 3);
  EXPECT_EQ(world->qItems()[3], 5);
  world->addQuestItem();
  EXPECT_EQ(world->qItemVector().size(), 21u) << "at 20 in all, nothing more spawns";
}

TEST_F(WorldTest, StripsScrollWithTheCarAndWrapExactlyTo0) {
  finishIntro();
  // The road and the town scroll by 30 a tick, the hills by 24; each wraps on the first tick it
  // reaches its length.
  const std::map<std::string, int> wrapTick = {{"road1", 44}, {"bgf1", 88}, {"bgb1", 111}};
  std::map<std::string, int> wrapped;
  for (int tick = 1; tick <= 120; ++tick) {
    drive();
    // Just the first wrap of each strip is kept: the road is back at 0 on tick 88 as well, and
    // without the count() test that would replace 44. The check follows drive(), so the strips'
    // starting position of 0 is not taken for a wrap.
    for (const auto& [name, expected] : wrapTick)
      if (strip(name.c_str())->x() == 0 && !wrapped.count(name)) wrapped[name] = tick;
  }
  EXPECT_EQ(wrapped, wrapTick);
  EXPECT_EQ(strip("road2")->x(), 0);
  EXPECT_EQ(strip("bgb2")->x(), 0);
}

TEST_F(WorldTest, AStripReachingOrPassingItsWrapLengthJumpsToExactly0) {
  struct Case {
    const char* symbol;
    double length;
  };
  for (const Case& c : {Case{"RaceRoad", 1297.35}, Case{"RaceHills", 2645.425}, Case{"RaceTown", 2639.25}}) {
    auto scrolled = library->createAs<ScrollingStrip>(c.symbol);
    runtime.stage().addChild(scrolled);
    ticks();
    EXPECT_EQ(scrolled->wrapLength(), c.length) << c.symbol;
    // From 5 short of the wrap, a step of 5 lands on it exactly and one of 12.5 passes it by 7.5.
    // Both must end on 0, so the excess is dropped and not carried over into the next round.
    for (double step : {5.0, 12.5}) {
      scrolled->setX(-c.length + 5);
      scrolled->update(step);
      EXPECT_EQ(scrolled->x(), 0) << c.symbol << " by " << step;
    }
    scrolled->setX(-c.length + 5);
    // A step of 4.5 stops half a unit short, so the strip must not jump yet.
    scrolled->update(4.5);
    EXPECT_DOUBLE_EQ(scrolled->x(), -c.length + 0.5) << c.symbol;
  }
}

TEST_F(WorldTest, TheDepthSortPutsLowerOnTheRoadInFront) {
  auto layer = testing_support::sprite("layer");
  // The values are out of order, include a negative one, and hold two that lie half a unit apart.
  for (double y : {30.0, -5.0, 261.0, 30.5, 0.0, 120.0}) {
    auto child = testing_support::sprite("");
    child->setY(y);
    layer->addChild(child);
  }
  WorldGame::sortChildrenByY(*layer);
  std::vector<double> order;
  for (const auto& child : layer->children()) order.push_back(child->y());
  EXPECT_EQ(order, (std::vector<double>{-5, 0, 30, 30.5, 120, 261}));

  const auto& layerOfWorld = *world->dynamicLayer();
  auto car = world->enemyCarVector()[0];
  // The car is put one unit above the player and then one below. The drive() is needed because the
  // world sorts its layer during its update, and a higher child index means drawn in front. The
  // intro is still running here, so the sort works then too.
  for (double below : {-1.0, 1.0}) {
    car->setY(player->y() + below);
    drive();
    EXPECT_EQ(layerOfWorld.getChildIndex(car.get()) > layerOfWorld.getChildIndex(player.get()), below > 0);
  }
}

TEST_F(WorldTest, SteeringStopsExactlyOnTheBandEdgesAndABumpComesAfterTheClamp) {
  finishIntro();
  keyDown(DOWN);
  // From y 100 at 14 a tick the edge at 260 is reached on the twelfth tick, and the rest press
  // against it. The last step would end at 268, so landing on 260 shows the clamp.
  drive(20);
  EXPECT_EQ(player->y(), 260);
  auto car = world->enemyCarVector()[0];
  // The car's y of 250 is less than the player's 260, so the bump pushes the player down, by 10.
  car->setPosition({player->x() + 15, 250});
  drive();
  EXPECT_EQ(player->y(), 270) << "pushed down, 10 outside the band";
  drive();
  EXPECT_EQ(player->y(), 270) << "clamped to 260, then pushed again";
  keyUp(DOWN);
  keyDown(UP);
  // The car is moved far off to the left so that no bump disturbs the climb from 270 to -27, which
  // takes 22 of the 30 ticks.
  car->setX(-500);
  drive(30);
  EXPECT_EQ(player->y(), -27);
  car->setPosition({player->x() + 15, player->y()});
  drive();
  EXPECT_EQ(player->y(), -37) << "at equal y the car is pushed up";
}

TEST_F(WorldTest, TheDestinationCheckComparesStagePositionsBothBoundsIncluded) {
  finishIntro();
  WorldGameTestAccess::setPhase(*world, WorldGame::Phase::Searching);
  // The world and the player each hold a speed, and both have to be 0 for drive() to run the
  // destination check without scrolling the town.
  WorldGameTestAccess::playerSpeed(*world) = player->playerSpeed = 0;  // nothing moves
  auto town = strip("bgf1");
  const double carX = stageX(*player);
  // The stop clip's stage position with the town at x 0. Taking it from the wanted position gives
  // the town x that puts the clip at a chosen distance from the car.
  const double stopXAtTownZero = stageX(*world->stopClip()) - town->x();
  struct Case {
    double stopPastCar;
    bool stops;
  };
  for (const Case& c : {Case{-100, true}, Case{100, true}, Case{0, true}, Case{-100.5, false}, Case{100.5, false}}) {
    // A case that stops the car ends the search and sets breaking, so both are put back, or the
    // next case would begin already stopped.
    WorldGameTestAccess::setPhase(*world, WorldGame::Phase::Searching);
    player->breaking = false;
    town->setX(carX + c.stopPastCar - stopXAtTownZero);
    drive();
    EXPECT_EQ(world->endRace(), c.stops) << c.stopPastCar;
    EXPECT_EQ(player->breaking, c.stops) << c.stopPastCar;
  }
}

TEST_F(WorldTest, TheFirstRaceRevealsTheSalonAndStopsTheCarAgainstItThenBrakesToRest) {
  auto town = platform::childAs<Background>(*world, "bgf1");
  for (const auto& clip : town->destination) ASSERT_FALSE(clip->visible());
  finishIntro();
  ASSERT_GT(firstTickWhen([&] { return world->endRace(); }), 0);
  // Each mission shows a pair of clips five places apart: 0 and 5 in the first race, 4 and 9 in
  // the last.
  for (int i = 0; i < Background::DESTINATIONS; ++i)
    EXPECT_EQ(town->destination[i]->visible(), i == 0 || i == 5) << Background::DESTINATION_NAMES[i];
  EXPECT_LE(std::abs(stageX(*player) - stageX(*world->stopClip())), 100);
  EXPECT_TRUE(player->breaking);
  // The first brake step falls on the tick after the stop, so 29 ticks bring the speed from 30 to
  // 1 and one more to 0.
  drive(29);
  EXPECT_EQ(player->playerSpeed, 1);
  drive();
  EXPECT_EQ(player->playerSpeed, 0);
  const double restingTown = town->x();
  drive(5);
  EXPECT_EQ(town->x(), restingTown) << "the world stops scrolling with the car";
}

TEST_F(WorldTest, InTheLastRaceTheVenueShowsAtOnceAndItsWelcomeTwoSecondsLater) {
  game->setCurrentMission(5);
  auto town = platform::childAs<Background>(*world, "bgf1");
  // The autopilot is started directly, with no lap driven, so the two seconds are counted from
  // this call.
  world->initiateAutoPilot();
  EXPECT_TRUE(town->destination[9]->visible());
  EXPECT_FALSE(town->destination[4]->visible());
  // The checks at 1.9 and 2.1 seconds close in on the two-second delay from both sides.
  seconds(1.9);
  EXPECT_FALSE(town->destination[4]->visible());
  seconds(0.2);
  EXPECT_TRUE(town->destination[4]->visible());
  // The car stops at the welcome clip, the one that appears late, and not at the venue shown at
  // once.
  EXPECT_EQ(world->stopClip(), town->destination[4]);
}

}  // namespace

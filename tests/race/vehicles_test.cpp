// The player's car, the traffic and the pickups on their own: steering from the real keys,
// brakes, what counts as taking a pickup, and when each object reports itself spent.

#include "race/coin.h"
#include "race/enemy_car.h"
#include "race/qitem.h"
#include "race/race_events.h"
#include "race_test_support.h"

using namespace odelia;
using namespace race_test;

namespace {

// The fixture puts one Player on a bare layer under the stage and lets each test call update() by
// hand, so a test decides exactly how many steps an object takes. There is no world here to scroll
// things or to remove spent ones.
class VehiclesTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    layer = testing_support::sprite("layer");
    runtime.stage().addChild(layer);
    player = add<Player>("Player", {400, 100});
    // Limits far wider than the positions used below, so the road's edges decide none of the
    // expected results.
    game->setRoadLimits(-1000, 1000);
    // The listener sits on the stage while the objects send the events, so a count also proves
    // that the event travels up from the object through the layer.
    for (const char* type : {RaceEvents::COLLECTED, RaceEvents::KILL_ME})
      runtime.stage().addEventListener(type, counter);
  }

  template <class T>
  std::shared_ptr<T> add(const char* symbol, platform::Point at) {
    auto object = library->createAs<T>(symbol);
    object->setPosition(at);
    layer->addChild(object);
    return object;
  }
  // The keys held for one tick, then released.
  void holdFor(std::initializer_list<unsigned> keys) {
    for (unsigned code : keys) keyDown(code);
    ticks();
    // Exactly one update falls between press and release, so the distance the car moves is that of
    // a single step.
    player->update();
    for (unsigned code : keys) keyUp(code);
    ticks();
  }
  int heard(const char* type) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == type; }));
  }

  std::shared_ptr<platform::Sprite> layer;
  std::shared_ptr<Player> player;
  // Type and sender of each event in order of arrival; the coin test relies on that order.
  std::vector<std::pair<std::string, platform::EventDispatcher*>> events;
  platform::Listener counter =
      platform::makeListener([this](platform::Event& e) { events.emplace_back(e.type(), e.target()); });
};

TEST_F(VehiclesTest, ArrowKeysSteerAndTheLaterKeyOfAPairWins) {
  struct Case {
    std::initializer_list<unsigned> keys;
    double dx, dy;
  };
  // At speed 30 a sideways step is 0.8 of the vertical one: 7 * 30 / 15 gives 14 up or down, and
  // 14 * 0.8 gives 11.2 left or right.
  const double along = 7 * 0.8 * 30 / 15.0;  // 11.2
  // In the rows holding both keys of a pair, DOWN beats UP and RIGHT beats LEFT whatever was
  // pressed first. UP with LEFT moves the full step on both axes, with no shortening for the
  // diagonal.
  const Case cases[] = {{{}, 0, 0},          {{UP}, 0, -14},      {{DOWN}, 0, 14},           {{LEFT}, -along, 0},
                        {{RIGHT}, along, 0}, {{UP, DOWN}, 0, 14}, {{LEFT, RIGHT}, along, 0}, {{UP, LEFT}, -along, -14}};
  for (const Case& c : cases) {
    player->setPosition({400, 100});
    holdFor(c.keys);
    EXPECT_DOUBLE_EQ(player->x(), 400 + c.dx) << c.keys.size();
    EXPECT_DOUBLE_EQ(player->y(), 100 + c.dy) << c.keys.size();
  }
  player->setPosition({400, 100});
  player->brainDead = true;
  holdFor({RIGHT, DOWN});
  EXPECT_EQ(player->x(), 400) << "steering off";
}

TEST_F(VehiclesTest, TheXBoundsAndTheBrakesHoldTheCar) {
  player->limitBounds = true;
  // One position beyond each side: 50 is brought back to 110, and 1000 to 900.
  for (double x : {50.0, 1000.0}) {
    player->setX(x);
    player->update();
    EXPECT_EQ(player->x(), x < 400 ? 110 : 900);
  }
  player->applyBreaks();
  // Braking takes 1 off the speed at each update: 29 after the first, 0 after the thirtieth. The
  // 31st shows that it stays at 0 and does not go negative.
  for (int tick = 1; tick <= 31; ++tick) {
    player->update();
    EXPECT_EQ(player->playerSpeed, std::max(0, 30 - tick)) << tick;
  }
  player->setPosition({400, 100});
  holdFor({RIGHT, DOWN});
  EXPECT_EQ((platform::Point{player->x(), player->y()}), (platform::Point{400, 100})) << "a stopped car cannot steer";
  // Both wheels must have turned by the same amount, however the speed changed on the way.
  EXPECT_EQ(player->wheelBack->rotation(), player->wheelFront->rotation());
}

TEST_F(VehiclesTest, ACoinTouchesTheWholeCarAQuestItemOnlyItsHitZoneAndEachCountsOnce) {
  // The car's body spans y 260..385 on the layer, its hit zone 312..385: both pickups touch the
  // body above the hit zone.
  auto coin = add<Coin>("Coin", {400, 37});
  auto item = add<Qitem>("Qitem", {400, 38});
  item->setType(3);
  coin->update(*player);
  item->update(*player);
  EXPECT_TRUE(coin->collected);
  EXPECT_FALSE(item->collected);
  EXPECT_EQ(game->qItemsCollected()[3], 0);
  // Lowered from 38 to 60, the item now reaches the hit zone that begins at 312, which it missed
  // before.
  item->setY(60);
  // Three overlapping updates in a row must not add to the count: the coin was taken earlier, the
  // item is taken on the first of these.
  for (int tick = 0; tick < 3; ++tick) {
    coin->update(*player);
    item->update(*player);
  }
  EXPECT_TRUE(item->collected);
  // The counts are indexed by the item's type, so type 3 raises slot 3; slot 0 belongs to no type.
  EXPECT_EQ(game->qItemsCollected(), (std::array<int, 5>{0, 0, 0, 1, 0}));
  EXPECT_EQ(heard(RaceEvents::COLLECTED), 2);
  EXPECT_EQ(events[0].second, coin.get());
  EXPECT_EQ(events[1].second, item.get());
}

TEST_F(VehiclesTest, EachObjectReportsItselfSpentBeyondItsEdgeOfTheRoad) {
  auto coin = add<Coin>("Coin", {0, -500});
  auto item = add<Qitem>("Qitem", {0, -500});
  auto car = add<EnemyCar>("EnemyCar", {0, -500});
  struct Case {
    std::function<void()> update;
    platform::DisplayObject& object;
    double x;
    bool spent;
  };
  // The traffic car is updated at the world speed of its own speed, so it stands still.
  const auto carUpdate = [&] { car->update(*player, EnemyCar::TRAFFIC_SPEED); };
  const auto coinUpdate = [&] { coin->update(*player, 0); };
  const auto itemUpdate = [&] { item->update(*player, 0); };
  // Each edge is tested on the limit itself, which still counts as on the road, and half a unit
  // beyond it. The car has an edge on both sides, the pickups are tested on the left one.
  const Case cases[] = {{coinUpdate, *coin, -1200, false}, {coinUpdate, *coin, -1200.5, true},
                        {itemUpdate, *item, -900, false},  {itemUpdate, *item, -900.5, true},
                        {carUpdate, *car, -600, false},    {carUpdate, *car, -600.5, true},
                        {carUpdate, *car, 1300, false},    {carUpdate, *car, 1300.5, true}};
  for (const Case& c : cases) {
    events.clear();
    c.object.setX(c.x);
    c.update();
    // The second update shows that a spent object reports again each time while it stays beyond
    // its edge, hence 2 events and not 1. Whoever listens has to cope with the repeat.
    c.update();
    EXPECT_EQ(heard(RaceEvents::KILL_ME), c.spent ? 2 : 0) << c.object.name() << " at " << c.x;
  }
}

TEST_F(VehiclesTest, TrafficShowsOneOfItsLooksAndStaysOnIt) {
  std::set<int> looks;
  // If the six looks are equally likely, 60 cars miss one of them about once in 9,000 runs, so a
  // set short of a look nearly always means a real change.
  for (int i = 0; i < 60; ++i) {
    auto car = add<EnemyCar>("EnemyCar", {0, 0});
    EXPECT_FALSE(car->isPlaying());
    EXPECT_TRUE(car->wheelBack && car->wheelFront);
    EXPECT_EQ(car->speed, 15);
    looks.insert(car->currentFrame());
  }
  EXPECT_EQ(looks, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace

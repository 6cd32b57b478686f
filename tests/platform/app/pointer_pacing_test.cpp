// Rubbing counts the same on every device: the moves a gesture gives do not depend on how often
// the device reports the pointer.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/pointer_pacer.h"
#include "platform/app/runtime.h"
#include "support/test_graphics.h"

using namespace platform;
using namespace testing_support;

namespace {

// A zone on the stage that counts the moves it receives; the pointer rubs across it.
struct RubbedZone {
  RubbedZone() {
    zone->addChild(box({0, 0, 200, 200}, "zoneArt"));
    zone->setPosition({300, 200});
    runtime.stage().addChild(zone);
    zone->addEventListener(MouseEvent::MOUSE_MOVE, counter);
  }
  void queue(InputEvent event) { runtime.input().queue(event); }

  // The pointer sweeps from x 250 to 550 and back at `speed` units a second for `seconds`, with
  // the device reporting `reportsPerSecond` times a second; returns the moves the zone received.
  int rub(double reportsPerSecond, double seconds, double speed = 600) {
    const double tick = 1.0 / Stage::FRAME_RATE;
    double reportAt = 0;
    for (double t = 0; t < seconds; t += tick) {
      for (; reportAt < t + tick; reportAt += 1 / reportsPerSecond)
        runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerMove, sweepAt(reportAt, speed)));
      runtime.tick();
    }
    return moves;
  }
  static Point sweepAt(double t, double speed) {
    const double span = 300, travelled = std::fmod(t * speed, 2 * span);
    return {250 + (travelled < span ? travelled : 2 * span - travelled), 300};
  }

  Runtime runtime;
  std::shared_ptr<Sprite> zone = sprite("zone");
  int moves = 0;
  Listener counter = makeListener([this](Event&) { ++moves; });
};

}  // namespace

TEST(PointerPacing, TheSameRubbingCountsTheSameOnEveryDevice) {
  struct Device {
    const char* name;
    double reportsPerSecond;
  };
  const int reference = RubbedZone().rub(60, 3);
  EXPECT_NEAR(reference, 3 * 60 * 200.0 / 300, 12) << "about 60 moves a second, two thirds of them over the zone";
  for (const Device device :
       {Device{"125 Hz mouse", 125}, Device{"1000 Hz mouse", 1000}, Device{"touch", 60}, Device{"tablet pen", 240}})
    EXPECT_NEAR(RubbedZone().rub(device.reportsPerSecond, 3), reference, 3) << device.name;
}

TEST(PointerPacing, MovesLieAlongTheWayThePointerWentAndEndWhereItStopped) {
  const std::vector<Point> there = PointerPacer::pace({0, 0}, {{10, 0}, {10, 10}, {0, 10}});
  ASSERT_EQ(there.size(), size_t(PointerPacer::MOVES_PER_TICK));
  EXPECT_NEAR(there[0].x, 10, 1e-9);  // half of the 30 units walked: the corner at (10, 5)
  EXPECT_NEAR(there[0].y, 5, 1e-9);
  EXPECT_EQ(there.back().x, 0);
  EXPECT_EQ(there.back().y, 10);
  EXPECT_TRUE(PointerPacer::pace({5, 5}, {{5, 5}, {5, 5}}).empty()) << "a pointer that did not move gives no move";
}

TEST(PointerPacing, APressAfterMovesSeesThemFirst) {
  RubbedZone rubbed;
  auto& runtime = rubbed.runtime;
  std::vector<std::string> log;
  Listener down = makeListener([&](Event&) { log.push_back("down"); });
  Listener move = makeListener([&](Event&) { log.push_back("move"); });
  runtime.stage().addEventListener(MouseEvent::MOUSE_DOWN, down);
  runtime.stage().addEventListener(MouseEvent::MOUSE_MOVE, move);
  for (Point p : {Point{310, 210}, Point{320, 210}, Point{330, 210}})
    runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerMove, p));
  runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerDown, {330, 210}));
  runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerMove, {330, 210}));
  runtime.tick();
  // Coming in: a move where the pointer appeared, then the paced way on, then the press.
  EXPECT_EQ(log, (std::vector<std::string>{"move", "move", "move", "down"}));
  EXPECT_EQ(runtime.stage().mousePosition().x, 330);
}

TEST(PointerPacing, APointerComingBackInDoesNotTravelFromWhereItLeft) {
  RubbedZone rubbed;
  auto& runtime = rubbed.runtime;
  int& moves = rubbed.moves;
  runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerMove, {10, 10}));
  runtime.tick();
  runtime.input().queue(InputEvent::plain(InputEvent::Kind::PointerLeave));
  runtime.tick();
  moves = 0;
  // Back in at the far side of the zone: nothing in between is crossed.
  runtime.input().queue(InputEvent::at(InputEvent::Kind::PointerMove, {700, 300}));
  runtime.tick();
  EXPECT_EQ(moves, 0);
}

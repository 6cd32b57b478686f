/*
 * Places fake objects along a straight line and checks where they land. Each follower keeps its
 * own offset from the path's progress, so one setProgress call moves them all, and positions past
 * an end come back in at the other. Moving the path itself shifts its followers too, and a tween
 * can drive its "progress" like any other numeric property.
 */
#include "platform/tween/motion_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/trace.h"
#include "platform/tween/fake_tweenable.h"
#include "platform/tween/tween.h"

namespace {

using platform::LinePath;
using platform::Point;

using Followers = std::vector<std::shared_ptr<FakeTweenable>>;

Followers makeFollowers(size_t count) {
  Followers followers;
  for (size_t i = 0; i < count; ++i) followers.push_back(FakeTweenable::make());
  return followers;
}

struct Spread {
  size_t count;
  double first;
  double last;
  std::vector<double> expectedProgress;
};

class LinePathSpread : public testing::TestWithParam<Spread> {};

TEST_P(LinePathSpread, IncludesBothEndsAndPutsASingleFollowerAtTheFirst) {
  const Spread& spread = GetParam();
  LinePath line({1800, 644.5}, {-100, 644.5});
  Followers followers = makeFollowers(spread.count);
  line.distribute(followers, spread.first, spread.last);
  for (size_t i = 0; i < spread.count; ++i) {
    // The line runs 1900 units leftwards from 1800, so a progress of 0.6 gives x = 660.
    EXPECT_NEAR((*followers[i])["x"], 1800 - 1900 * spread.expectedProgress[i], 1e-9) << "follower " << i;
    EXPECT_EQ((*followers[i])["y"], 644.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Spreads, LinePathSpread,
                         testing::Values(Spread{1, 0.2, 1, {0.2}}, Spread{3, 0.2, 1, {0.2, 0.6, 1}},
                                         Spread{5, 0, 1, {0, 0.25, 0.5, 0.75, 1}},
                                         Spread{2, 0.2, 0.8, {0.2, 0.8}},
                                         // 0.2 + 0.8 * 3 / 3 rounds past 1: the last must not wrap to the start
                                         Spread{4, 0.2, 1, {0.2, 0.2 + 0.8 / 3, 0.2 + 1.6 / 3, 1}}));

TEST(LinePath, ProgressMovesFollowersAndWrapsAtTheEnds) {
  LinePath line({0, 0}, {100, 0});
  Followers followers = makeFollowers(2);
  line.distribute(followers, 0, 0.5);
  // The second follower stays 0.5 ahead of the first: 0.75 + 0.5 = 1.25 wraps to 0.25, hence x =
  // 25.
  line.setProgress(0.75);
  EXPECT_NEAR((*followers[0])["x"], 75, 1e-9);
  EXPECT_NEAR((*followers[1])["x"], 25, 1e-9);
  // Whole laps count as the end of the line, not its start: 2.0 becomes 1. Other values wrap, so
  // -0.25 below becomes 0.75.
  line.setProgress(2.0);
  EXPECT_EQ(line.progress(), 1);
  EXPECT_NEAR((*followers[0])["x"], 100, 1e-9);
  line.setProgress(-0.25);
  EXPECT_NEAR(line.progress(), 0.75, 1e-12);
  EXPECT_NEAR((*followers[0])["x"], 75, 1e-9);
  EXPECT_NEAR((*followers[1])["x"], 25, 1e-9);
}

TEST(LinePath, MovingThePathCarriesItsFollowers) {
  LinePath column({-200, -70}, {-200, 553});
  Followers buttons = makeFollowers(2);
  column.distribute(buttons, 0.2, 1);
  // The path's x and y are offsets added to its end points, not a new place for them. The first
  // button stands at -70 + 623 * 0.2 = 54.6 and moves to 134.6.
  ASSERT_TRUE(column.setNumericProperty("y", 80));
  ASSERT_TRUE(column.setNumericProperty("x", 5));
  EXPECT_NEAR((*buttons[0])["y"], -70 + 623 * 0.2 + 80, 1e-9);
  EXPECT_NEAR((*buttons[1])["y"], 553 + 80, 1e-9);
  EXPECT_EQ((*buttons[1])["x"], -195);
  EXPECT_EQ(column.numericProperty("y"), 80);
  EXPECT_EQ(column.numericProperty("rotation"), std::nullopt);
  EXPECT_FALSE(column.setNumericProperty("rotation", 1));
}

TEST(LinePath, AnEndlessProgressTweenCarriesFollowersAroundTheWrap) {
  auto strip = std::make_shared<LinePath>(Point{1800, 644.5}, Point{-100, 644.5});
  Followers objects = makeFollowers(2);
  strip->distribute(objects, 0, 1);
  platform::Tween::fromTo(strip, 12.5, {{"progress", 0}},
                          {.properties = {{"progress", 1}}, .ease = platform::easing::linear, .repeat = -1});
  // The offsets 0 and 1 lie a whole lap apart, so after the first lap both objects share one
  // position: 469 ticks are 1.2507 laps, which puts them near x = 1323.7.
  for (int tick = 0; tick < 375 + 94; ++tick) platform::Tween::advanceClock(1.0 / 30);
  // 15.633 s: a quarter lap on into the second lap; the last object left the left end and came back right.
  double lap = (375 + 94) / 30.0 / 12.5 - 1;
  EXPECT_NEAR((*objects[0])["x"], 1800 - 1900 * lap, 1e-6);
  EXPECT_NEAR((*objects[1])["x"], 1800 - 1900 * lap, 1e-6);
}

TEST(LinePath, RefusesFollowersWithoutAPosition) {
  std::vector<std::string> trace;
  // The sink refers to the local vector, so the previous sink has to be put back before this test
  // returns.
  auto previous = platform::Trace::setSink([&](const std::string& line) { trace.push_back(line); });
  LinePath line({0, 0}, {100, 0});
  auto volumeOnly = FakeTweenable::make({{"volume", 1}});
  line.addFollower(volumeOnly, 0.5);
  line.setProgress(0.2);
  EXPECT_EQ((*volumeOnly)["volume"], 1);
  // The count covers both the adding and the later move: a refused follower is reported once, not
  // again whenever the progress changes.
  EXPECT_EQ(trace.size(), 1u);
  platform::Trace::setSink(previous);
}

}  // namespace

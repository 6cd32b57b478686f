/*
 * Checks the display tree through small hand-built scenes: coordinate conversion, bounds and
 * overlap, stage notifications, child order, picking under a point and named properties. The
 * scenes come from the sprite, box and circle helpers, and the expected numbers follow from the
 * positions and scales set just before. Tests that need global bounds, notifications or picking
 * attach their objects to a Stage. Several tests change one scene step by step, so a later
 * expectation depends on the calls above it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/stage.h"
#include "platform/misuse.h"
#include "support/test_graphics.h"

using namespace platform;
using namespace testing_support;

namespace {
// Rotation goes through sine and cosine, so coordinates are compared within a tiny tolerance and
// not exactly.
void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}
}  // namespace

TEST(DisplayList, ConcatenatedTransformsMapPointsBothWays) {
  auto outer = sprite("outer");
  auto inner = sprite("inner");
  outer->addChild(inner);
  outer->setPosition({100, 50});
  outer->setRotation(90);
  inner->setPosition({10, 0});
  inner->setScale(2);
  // The innermost transform applies first: (1,0) scaled by 2 is (2,0), moved by 10 is (12,0),
  // turned 90 degrees is (0,12), and moved by (100,50) is (100,62).
  expectNear(inner->localToGlobal({1, 0}), {100, 50 + 12});
  expectNear(inner->globalToLocal({100, 62}), {1, 0});
  // The determinant is the area factor: the scale gives 2 * 2 = 4, while rotation and translation
  // leave it alone.
  EXPECT_NEAR(inner->concatenatedMatrix().determinant(), 4, 1e-9);
}

TEST(DisplayList, RotationIsReportedInHalfOpenRangeAndMatrixRoundTrips) {
  auto s = sprite("s");
  // The reported angle lies above -180 and up to 180 inclusive, so -180 comes back as 180, and 190
  // as 190 - 360 = -170.
  for (auto [set, shown] : {std::pair{270.0, -90.0}, {-180.0, 180.0}, {720.0, 0.0}, {190.0, -170.0}}) {
    s->setRotation(set);
    EXPECT_NEAR(s->rotation(), shown, 1e-9) << set;
  }
  s->setScaleX(1.5);
  // The negative scale mirrors the sprite (determinant 1.5 * -0.5 = -0.75), so setMatrix must
  // carry over the flip as well as the lengths and the angle.
  s->setScaleY(-0.5);
  s->setRotation(30);
  s->setPosition({3, 4});
  Matrix m = s->matrix();
  auto t = sprite("t");
  t->setMatrix(m);
  EXPECT_EQ(t->matrix().apply({7, 9}).x, m.apply({7, 9}).x);
  EXPECT_NEAR(t->matrix().apply({7, 9}).y, m.apply({7, 9}).y, 1e-9);
}

TEST(DisplayList, BoundsAndBoundingBoxOverlapOnTheStage) {
  auto stage = std::make_shared<Stage>();
  auto a = box({0, 0, 10, 10}, "a");
  auto b = box({0, 0, 10, 10}, "b");
  stage->addChild(a);
  auto holder = sprite("holder");
  holder->setScale(2);
  holder->addChild(b);
  stage->addChild(holder);
  b->setPosition({6, 6});  // at 12..32 on the stage
  // With a null target the bounds are in global coordinates: position 6 * 2 = 12 and size 10 * 2 =
  // 20.
  EXPECT_EQ(b->getBounds(nullptr), (Rect{12, 12, 20, 20}));
  EXPECT_FALSE(a->hitTestObject(*b));
  // Now b covers 4 * 2 = 8 to 28 on both axes, which overlaps a's 0 to 10.
  b->setPosition({4, 4});
  EXPECT_TRUE(a->hitTestObject(*b));
  EXPECT_EQ(holder->width(), 20);  // the child's 10 units, scaled twice
}

TEST(DisplayList, AddedAndRemovedNotificationsReachTheWholeSubtree) {
  auto stage = std::make_shared<Stage>();
  auto parent = sprite("parent");
  auto child = sprite("child");
  parent->addChild(child);
  std::vector<std::string> log;
  std::vector<Listener> keep;
  for (auto& [who, object] : {std::pair{std::string("parent"), parent}, {std::string("child"), child}}) {
    for (const char* type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
      std::string tag = who + ":" + type;
      keep.push_back(makeListener([&log, tag](Event& e) {
        // Counting the target phase alone keeps an event that passes through the parent on its way
        // from the child out of the parent's entries.
        if (e.eventPhase() == EventPhase::AtTarget) log.push_back(tag);
      }));
      object->addEventListener(type, keep.back());
    }
  }
  stage->addChild(parent);
  // Being added concerns the moved object itself, while reaching the stage concerns its
  // descendants too, parent before child.
  EXPECT_EQ(log, (std::vector<std::string>{"parent:added", "parent:addedToStage", "child:addedToStage"}));
  log.clear();
  stage->removeChild(parent.get());
  EXPECT_EQ(log, (std::vector<std::string>{"parent:removed", "parent:removedFromStage", "child:removedFromStage"}));
  EXPECT_EQ(parent->stage(), nullptr);
  // Removing the parent detaches the subtree as a whole; the links inside it stay.
  EXPECT_EQ(child->parent(), parent.get());
}

TEST(DisplayList, ChildOrderOperations) {
  auto p = sprite("p");
  auto a = sprite("a"), b = sprite("b"), c = sprite("c");
  p->addChild(a);
  p->addChild(b);
  p->addChildAt(c, 0);
  auto names = [&] {
    std::string s;
    for (const auto& child : p->children()) s += child->name();
    return s;
  };
  EXPECT_EQ(names(), "cab");
  // The index is the final position: c leaves the front and ends at 2, so a and b each move down
  // one.
  p->setChildIndex(c.get(), 2);
  EXPECT_EQ(names(), "abc");
  p->swapChildren(a.get(), c.get());
  EXPECT_EQ(names(), "cba");
  auto other = sprite("other");
  other->addChild(b);  // taken out of p first
  EXPECT_EQ(names(), "ca");
  EXPECT_EQ(p->getChildByName("b"), nullptr);
  platform::Misuse::Tolerance released;  // a release build refuses it and goes on
  p->addChild(p);  // refused, no cycle
  EXPECT_EQ(p->parent(), nullptr);
}

TEST(DisplayList, ObjectsUnderPointFollowGeometryVisibilityAndMasks) {
  auto stage = std::make_shared<Stage>();
  auto ring = circle(50, 50, 40, "ring");
  auto square = box({0, 0, 100, 100}, "square");
  stage->addChild(square);
  stage->addChild(ring);
  auto names = [&](Point p) {
    std::string s;
    for (const auto& o : stage->getObjectsUnderPoint(p)) s += o->name() + " ";
    return s;
  };
  EXPECT_EQ(names({50, 50}), "square ring ");
  EXPECT_EQ(names({5, 5}), "square ");  // inside the circle's bounds, outside its geometry
  ring->setAlpha(0);
  // Full transparency does not take an object out of the result, but being invisible does.
  EXPECT_EQ(names({50, 50}), "square ring ");
  ring->setVisible(false);
  EXPECT_EQ(names({50, 50}), "square ");
  auto window = box({0, 0, 20, 20}, "window");
  stage->addChild(window);
  square->setMask(window);
  EXPECT_EQ(names({10, 10}), "square ");  // the mask itself is never under the pointer
  // The ring is still hidden and this point lies outside the 20 by 20 mask, so nothing is left.
  EXPECT_EQ(names({50, 50}), "");
}

TEST(DisplayList, ExtraPropertiesAndTweenableNames) {
  auto s = sprite("s");
  s->setProperty("thumbLink", std::string("https://example.org"));
  s->setProperty("pictureWidth", 120.0);
  EXPECT_EQ(s->stringProperty("thumbLink"), "https://example.org");
  EXPECT_EQ(s->numberProperty("pictureWidth"), 120.0);
  EXPECT_FALSE(s->stringProperty("gameZone"));
  EXPECT_TRUE(s->setNumericProperty("pictureWidth", 80));
  // The numeric accessors reach built-in properties such as alpha as well as the extra ones set by
  // name.
  EXPECT_TRUE(s->setNumericProperty("alpha", 0.25));
  // A property holding text refuses a number.
  EXPECT_FALSE(s->setNumericProperty("thumbLink", 1));
  EXPECT_EQ(s->numericProperty("alpha"), 0.25);
  EXPECT_EQ(s->numericProperty("pictureWidth"), 80);
}

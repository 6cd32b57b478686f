/*
 * Pins down the Util helpers: the display tree, hit search, events, angles, easing, time, lists
 * and opening links. The tree tests share a small tree that is rebuilt for each test, while the
 * others build what they need on the spot. Several helpers change their arguments, such as sorting
 * both lists, emptying the list they draw from or extending an exclude list, so the tests check
 * the arguments afterwards as well as the result. The link test replaces the system opener and the
 * trace sink with recorders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/const.h"
#include "core/util.h"
#include "platform/os/clock.h"
#include "platform/os/url.h"
#include "platform/trace.h"
#include "support/test_graphics.h"

using namespace odelia;
using platform::Point;
using testing_support::box;
using testing_support::sprite;

namespace {

// stage > top > a > b, with a sibling x of a.
class TreeTest : public ::testing::Test {
 protected:
  // The order matters: a gets index 0 in top and x index 1, and the index checks in the tests
  // build on that.
  void SetUp() override {
    stage->addChild(top);
    top->addChild(a);
    top->addChild(x);
    a->addChild(b);
  }
  platform::StagePtr stage = std::make_shared<platform::Stage>();
  platform::ContainerPtr top = sprite("top"), a = sprite("a"), x = sprite("x"), b = sprite("b");
};

// Each step names a direct child, or is "." for the object itself or ".." for its parent, so
// "./b/.." from a goes a, b, a. The lookup gives null for a grandchild named directly, for
// climbing above the stage, for an empty path and for an empty step as in "a//b".
TEST_F(TreeTest, PathLookup) {
  struct Case {
    platform::DisplayObject* start;
    std::string path;
    platform::DisplayObject* expected;
  };
  const Case cases[] = {
      {top.get(), "a", a.get()},       {top.get(), "a/b", b.get()},       {a.get(), "../x", x.get()},
      {b.get(), "/top", top.get()},    {a.get(), ".", a.get()},           {a.get(), "./b/..", a.get()},
      {top.get(), "b", nullptr},       {top.get(), "missing", nullptr},   {top.get(), "../..", nullptr},
      {top.get(), "a/b/c", nullptr},   {top.get(), "", nullptr},          {top.get(), "a//b", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Util::getDisplayObjectByPath(c.start, c.path).get(), c.expected) << c.start->name() << " " << c.path;
}

// The starting object's own name is not part of the path: from the stage it begins with "/top",
// but with top given as root it is just "/x". For a tree on no stage, the start is loose, the
// highest ancestor.
TEST_F(TreeTest, PathFromTheTopStartsAtTheGivenRootOrTheTopMostAncestor) {
  EXPECT_EQ(Util::getDisplayObjectByPath(b.get(), "/top/x"), x);
  EXPECT_EQ(Util::getDisplayObjectByPath(b.get(), "/x", top.get()), x);
  auto loose = sprite("loose");
  auto child = sprite("child");
  loose->addChild(child);
  EXPECT_EQ(Util::getDisplayObjectByPath(child.get(), "/child"), child);
  EXPECT_EQ(Util::getDisplayObjectByPath(box({0, 0, 1, 1}).get(), "anything"), nullptr);
}

TEST_F(TreeTest, AddChildUnderAndAboveLandNextToTheReference) {
  auto c = sprite("c");
  top->addChildAt(c, 0);  // c, a, x
  x->setPosition({5, 6});
  // From c, a, x the order becomes a, c, x. Taking c out first moves x down to 1, and putting c in
  // at 1 pushes x back to 2, so an index read before the removal would be one too high.
  Util::addChildUnder(c, x.get());
  EXPECT_EQ(top->getChildIndex(c.get()), top->getChildIndex(x.get()) - 1);
  EXPECT_EQ(top->getChildIndex(x.get()), 2);
  EXPECT_EQ(c->x(), 5);
  EXPECT_EQ(c->y(), 6);

  // With false as the last argument the position isn't copied from the reference, so c keeps the x
  // of 5 it got from the call before.
  Util::addChildAbove(c, a.get(), false);
  EXPECT_EQ(top->getChildIndex(c.get()), top->getChildIndex(a.get()) + 1);
  EXPECT_EQ(c->x(), 5);

  Util::addChildUnder(b, x.get());  // from another parent
  EXPECT_EQ(b->parent(), top.get());
  EXPECT_EQ(top->getChildIndex(b.get()), top->getChildIndex(x.get()) - 1);

  Util::addChildAbove(c, stage.get());  // no parent: nothing
  EXPECT_EQ(c->parent(), top.get());
}

// b is a grandchild of top, so c is placed relative to a, the direct child of top that b lies in.
// When the deep object is not below the given container, findChildContaining returns null.
TEST_F(TreeTest, NestedVariantsUseTheChildHoldingTheDeepObject) {
  auto c = sprite("c");
  Util::addChildAboveNested(top.get(), c, b.get());
  EXPECT_EQ(top->getChildIndex(c.get()), top->getChildIndex(a.get()) + 1);
  EXPECT_EQ(Util::findChildContaining(top.get(), b.get()), a);
  EXPECT_EQ(Util::findChildContaining(x.get(), b.get()), nullptr);
}

// The new object takes over the index and the old one is left without a parent. Replacing an
// object with itself must be a no-op, or it would end up removed.
TEST_F(TreeTest, ReplaceTakesTheOldObjectsPlace) {
  auto c = sprite("c");
  Util::replace(a.get(), c);
  EXPECT_EQ(top->getChildIndex(c.get()), 0);
  EXPECT_EQ(a->parent(), nullptr);
  Util::replace(c.get(), c);  // the same object stays
  EXPECT_EQ(c->parent(), top.get());
}

// The nearest match wins, so searching from b for a Sprite gives a and not top. The object itself
// is considered only when the last argument is true.
TEST_F(TreeTest, AncestorOfClassAndRoot) {
  EXPECT_EQ(Util::findAncestorOfClass<platform::Stage>(b.get()), stage);
  EXPECT_EQ(Util::findAncestorOfClass<platform::Sprite>(b.get()), a);
  EXPECT_EQ(Util::findAncestorOfClass<platform::Sprite>(b.get(), true), b);
  EXPECT_EQ(Util::findAncestorOfClass<platform::Shape>(b.get(), true), nullptr);
  EXPECT_EQ(Util::getRoot(*b), stage);
}

TEST_F(TreeTest, RemoveChildrenAndRemove) {
  Util::removeChildren(*top);
  EXPECT_EQ(top->numChildren(), 0);
  Util::remove(top.get());
  EXPECT_EQ(top->parent(), nullptr);
  Util::remove(top.get());  // no parent: nothing
  Util::remove(nullptr);
}

TEST_F(TreeTest, PositionsAndPointsAcrossTransformedParents) {
  top->setPosition({100, 50});
  top->setScale(2);
  a->setRotation(90);
  b->setPosition({10, 0});  // on the stage: a's x axis points down, scaled 2
  // In a, b sits at (10, 0). The quarter turn makes that (0, 10), the scale of top makes it (0,
  // 20), and the position of top gives (100, 70).
  EXPECT_NEAR(Util::localizePoint(*stage, *b).x, 100, 1e-9);
  EXPECT_NEAR(Util::localizePoint(*stage, *b).y, 70, 1e-9);
  EXPECT_NEAR(Util::globalRotation(*b), 90, 1e-9);
  // x adds no rotation of its own below top, so the result is the 90 degrees of b plus the 5
  // passed in.
  EXPECT_NEAR(Util::localizeRotation(*x, *b, 5), 95, 1e-9);

  auto c = sprite("c");
  // The offset is measured in the coordinates of b: (0, 5) turns into (-5, 0), is scaled to (-10,
  // 0), and moves the point from (100, 70) to (90, 70).
  Util::addChildAtPosOf(*stage, c, *b, -1, {0, 5});
  EXPECT_NEAR(c->x(), 90, 1e-9);
  EXPECT_NEAR(c->y(), 70, 1e-9);
  // Here the position is already in the new parent's coordinates and is used as it stands,
  // whatever the transforms above.
  Util::addChildAtPos(*x, c, {3, 4}, 0);
  EXPECT_EQ(c->parent(), x.get());
  EXPECT_EQ(c->x(), 3);
  Util::setPos(*c, *b);  // from anything with x and y
  EXPECT_EQ(c->x(), 10);
  EXPECT_EQ(c->y(), 0);
}

TEST_F(TreeTest, RelocateKeepsTheStagePosition) {
  top->setPosition({100, 50});
  a->setRotation(30);
  a->setScale(1.5);
  b->setPosition({10, 20});
  x->setPosition({-7, 3});
  x->setRotation(-45);
  // A point away from the origin is compared, because the origin alone would not show a lost
  // rotation or scale. The old parent is rotated and scaled and the new one rotated the other way,
  // so the child's own matrix has to change to keep the point in place.
  const Point before = b->localToGlobal({4, 4});
  bool called = false;
  Util::relocate(b, x, -1, [&] { called = b->parent() == nullptr; });
  EXPECT_TRUE(called) << "the callback runs between taking out and putting in";
  EXPECT_EQ(b->parent(), x.get());
  const Point after = b->localToGlobal({4, 4});
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
}

// The fractional position of top matters: a translation rounded to whole pixels would miss the
// exact comparison with localizePoint. Only the translation is taken from there; the rotation of
// 20 degrees still has to come from the object's matrix.
TEST_F(TreeTest, LocalizeMatrixOfACachedObjectTakesItsTranslationFromThePoint) {
  top->setPosition({33.25, 10.5});
  b->setRotation(20);
  b->setCacheAsBitmap(true);
  const platform::Matrix m = Util::localizeMatrix(*x, *b);
  const Point origin = Util::localizePoint(*x, *b);
  EXPECT_DOUBLE_EQ(m.tx, origin.x);
  EXPECT_DOUBLE_EQ(m.ty, origin.y);
  EXPECT_NEAR(std::atan2(m.b, m.a) * Util::R2D, 20, 1e-9);
}

// Marks a kind of container the hit search looks for.
class Marker : public platform::Sprite {};

// The boxes in lower and inner both cover (20, 20). By default a hit counts for the nearest Marker
// only, so inner hides outer; passing false reports the outer one too. A limit of 0 returns every
// hit and 1 only the top-most.
TEST(UtilHitTest, ObjectsUnderPointByClassTopMostFirst) {
  auto stage = std::make_shared<platform::Stage>();
  auto lower = std::make_shared<Marker>(), outer = std::make_shared<Marker>(), inner = std::make_shared<Marker>();
  stage->addChild(lower);
  stage->addChild(outer);
  outer->addChild(inner);
  lower->addChild(box({0, 0, 50, 50}));
  inner->addChild(box({10, 10, 50, 50}));
  const Point both{20, 20};
  using Found = std::vector<std::shared_ptr<Marker>>;

  EXPECT_EQ(Util::getObjectsUnderPointByClass<Marker>(*stage, both), (Found{inner, lower}));
  EXPECT_EQ(Util::getObjectsUnderPointByClass<Marker>(*stage, both, 0, nullptr, false), (Found{inner, outer, lower}));
  EXPECT_EQ(Util::getObjectsUnderPointByClass<Marker>(*stage, both, 1), Found{inner});
  // With inner excluded, its hit passes on to outer. The call then adds outer and lower to the
  // list, so the search at (5, 5) finds nothing although the box of lower is there.
  std::vector<platform::DisplayObjectPtr> exclude{inner};
  EXPECT_EQ(Util::getObjectsUnderPointByClass<Marker>(*stage, both, 0, &exclude), (Found{outer, lower}));
  EXPECT_EQ(exclude.size(), 3u) << "every hit joins the exclude list";
  EXPECT_TRUE(Util::getObjectsUnderPointByClass<Marker>(*stage, {5, 5}, 0, &exclude).empty());
  EXPECT_TRUE(Util::getObjectsUnderPointByClass<Marker>(*std::make_shared<Marker>(), both).empty());
}

TEST(UtilEventTest, InvisibleEnterFrameStopsTheObjectsOtherFrameListenersOffStage) {
  auto stage = std::make_shared<platform::Stage>();
  auto clip = sprite("clip");
  int ticks = 0;
  auto listener = platform::makeListener([&](platform::Event&) { ++ticks; });
  clip->addEventListener(platform::Event::ENTER_FRAME, listener);
  auto tick = [] {
    platform::Event event(platform::Event::ENTER_FRAME);
    platform::EventDispatcher::broadcast(event);
  };
  // Called after the counting listener was added, so it has to hold back listeners that were
  // registered earlier. Only the clip's time off the stage is affected: the tick after addChild
  // counts.
  Util::stopInvisibleEnterFrame(*clip);
  tick();
  EXPECT_EQ(ticks, 0);
  stage->addChild(clip);
  tick();
  EXPECT_EQ(ticks, 1);
  stage->removeChild(clip.get());
  // Resumed while the clip is off the stage again, so the second count can only come from the
  // block being lifted.
  Util::resumeInvisibleEnterFrame(*clip);
  tick();
  EXPECT_EQ(ticks, 2);
}

TEST(UtilEventTest, KillEventStopsTheCurrentObjectsRemainingListeners) {
  platform::EventDispatcher dispatcher;
  int later = 0;
  auto killer = platform::makeListener(&Util::killEvent);
  auto after = platform::makeListener([&](platform::Event&) { ++later; });
  // killer has to be registered first, since it can only stop listeners that come after it.
  dispatcher.addEventListener("x", killer);
  dispatcher.addEventListener("x", after);
  platform::Event event("x");
  dispatcher.dispatchEvent(event);
  EXPECT_EQ(later, 0);
}

// The result is the same direction as the target, shifted by whole turns to lie nearest the
// current angle: from 10 to 350 is 340 one way but 20 the other, so it gives -10. At exactly half
// a turn, 180 to 0, the target is left as it is.
TEST(UtilAngleTest, BetterAngleTargetAndSign) {
  struct Case {
    double current, target, expected;
  };
  for (const Case& c : {Case{10, 350, -10}, Case{350, 10, 370}, Case{0, 90, 90}, Case{-350, 10, -350},
                        Case{720, 0, 720}, Case{180, 0, 0}})
    EXPECT_DOUBLE_EQ(Util::findBetterAngleTarget(c.current, c.target), c.expected) << c.current << " " << c.target;
  // NaN has no sign and must give 0 instead of passing through, while infinity counts as an
  // ordinary positive number.
  for (const auto& [number, expected] : std::vector<std::pair<double, double>>{
           {NAN, 0}, {0, 0}, {-0.0, 0}, {3.5, 1}, {-2, -1}, {INFINITY, 1}})
    EXPECT_EQ(Util::sign(number), expected) << number;
}

TEST(UtilAngleTest, IncrementAngleTurnsTheShortWayAndStopsAtTheTarget) {
  double angle = 350;
  std::vector<double> steps;
  // Each result is fed back in. The target 10 is treated as 370, the short way from 350, so the
  // angle runs past 360 and rests at 370 instead of wrapping to 10.
  for (int i = 0; i < 6; ++i) steps.push_back(angle = Util::incrementAngleToTarget(angle, 10, 5));
  EXPECT_EQ(steps, (std::vector<double>{355, 360, 365, 370, 370, 370}));
  // A full step of 15 from 20 would overshoot to 5, so it is cut off at the target.
  EXPECT_DOUBLE_EQ(Util::incrementAngleToTarget(20, 10, 15), 10);
}

TEST(UtilAngleTest, RotateXYUsesTheOldValuesForBoth) {
  Point v{1, 2};
  // A quarter turn gives x = 0 - 2 = -2 and y = 1 + 0 = 1. Computing y from the new x would give
  // -2 instead.
  Util::rotateXY(v, std::numbers::pi / 2);
  EXPECT_NEAR(v.x, -2, 1e-12);
  EXPECT_NEAR(v.y, 1, 1e-12);
}

TEST(UtilEaseTest, SineEasesMeetTheirEndsAndMiddle) {
  using Ease = double (*)(double, double, double, double);
  // The arguments are time, start value, change and duration. The third is not the end value:
  // starting at 10 with a change of 30 ends at 40, and the middle is 25.
  for (Ease ease : {&Util::linearEase, &Util::sinEaseIn, &Util::sinEaseOut, &Util::sinEaseInOut}) {
    EXPECT_NEAR(ease(0, 10, 30, 2), 10, 1e-12);
    EXPECT_NEAR(ease(2, 10, 30, 2), 40, 1e-12);
  }
  EXPECT_NEAR(Util::sinEaseInOut(1, 10, 30, 2), 25, 1e-12);
  EXPECT_NEAR(Util::sinEaseIn(1, 0, 1, 2), 1 - std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(Util::sinEaseOut(1, 0, 1, 2), std::sqrt(0.5), 1e-12);
}

// The three formats are seconds and sixtieths, minutes and seconds, and all three together. 61500
// ms is 1 minute, 1 second and half a second, and that half shows as 30. Fractions are cut off,
// not rounded, so 59999 stays at 59:59. At 100 minutes the minutes show as 00, keeping two digits.
TEST(UtilTimeTest, Formats) {
  struct Case {
    double ms;
    std::string seconds, minutes, full;
  };
  for (const Case& c : {Case{61500, "01:30", "01:01", "01:01:30"}, Case{0, "00:00", "00:00", "00:00:00"},
                        Case{59999, "59:59", "00:59", "00:59:59"}, Case{6000000, "00:00", "00:00", "00:00:00"},
                        Case{754321.9, "34:19", "12:34", "12:34:19"}}) {
    EXPECT_EQ(Util::timeToString(c.ms), c.seconds) << c.ms;
    EXPECT_EQ(Util::timeToString2(c.ms), c.minutes) << c.ms;
    EXPECT_EQ(Util::timeToString3(c.ms), c.full) << c.ms;
  }
}

// Order doesn't matter to the answer because both lists are sorted before they are compared, so a
// caller that needs its original order must pass copies. Lists of different length are unequal.
TEST(UtilListTest, CompareArraysSortsBothInPlace) {
  std::vector<double> first{3, 1, 2}, second{2, 3, 1};
  EXPECT_TRUE(Util::compareArrays(first, second));
  EXPECT_EQ(first, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<double>{1, 2, 3}));
  std::vector<double> shorter{1, 2};
  EXPECT_FALSE(Util::compareArrays(first, shorter));
  std::vector<int> odd{2, 1}, other{1, 3};
  EXPECT_FALSE(Util::compareArrays(odd, other));
  std::vector<double> withNan{NAN, 1}, withNanToo{1, NAN};
  EXPECT_FALSE(Util::compareArrays(withNan, withNanToo)) << "NaN equals nothing";
}

TEST(UtilListTest, RandomizeArrayDrawsEveryElementOnceAndEmptiesTheList) {
  std::vector<int> empty;
  EXPECT_TRUE(Util::randomizeArray(empty).empty());

  std::vector<int> list{1, 2, 3, 4};
  // Each draw is multiplied by the number of elements left and cut to an index: 0.99 * 4 gives 3
  // and takes 4, 0 takes 1 from {1, 2, 3}, 0.5 * 2 gives 1 and takes 3 from {2, 3}, and the last
  // draw takes 2.
  std::vector<double> draws{0.99, 0, 0.5, 0.7};  // picks index 3, then 0, then 1, then 0
  size_t next = 0;
  auto result = Util::randomizeArray(list, [&] { return draws[next++]; });
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(result, (std::vector<int>{4, 1, 3, 2}));

  std::vector<int> big{1, 2, 3, 4, 5, 6, 7, 8};
  // Uses the built-in random source, so the order is unknown and only the sorted contents can be
  // compared.
  auto shuffled = Util::randomizeArray(big);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> edges{1, 2};
  // A draw of 1.0 on two elements would give index 2, one past the end, so the index has to be
  // limited to the last element.
  EXPECT_EQ(Util::randomizeArray(edges, [] { return 1.0; }).size(), 2u) << "an out-of-range draw stays in range";
}

// A property in both takes the source's value, one only in the target stays, and one only in the
// source is added, whatever its type.
TEST(UtilListTest, MergeObjectsOverwritesNamedProperties) {
  auto target = sprite("t");
  target->setProperty("link", std::string("old"));
  target->setProperty("keep", 1.0);
  auto source = sprite("s");
  source->setProperty("link", std::string("new"));
  source->setProperty("zone", true);
  Util::mergeObjects(*target, *source);
  EXPECT_EQ(target->stringProperty("link"), "new");
  EXPECT_EQ(target->numberProperty("keep"), 1.0);
  EXPECT_EQ(target->property("zone"), platform::PropertyValue(true));
  EXPECT_TRUE(Util::dictionaryIsEmpty(std::map<int, int>{}));
}

TEST(UtilTimeTest, SleepWaitsAtLeastTheGivenTime) {
  const auto start = platform::millisecondsSinceStart();
  Util::sleep(15);
  EXPECT_GE(platform::millisecondsSinceStart() - start, 15u);
  // A negative or NaN time must return at once; turned into an unsigned wait, -1 could block the
  // test for a very long time.
  Util::sleep(-1);
  Util::sleep(NAN);
}

// The empty address is dropped before the platform sees it, and the script address is refused
// there and traced. Three calls therefore give one opened address and one trace line.
TEST(UtilLinkTest, GotoUrlOpensNonEmptyAddressesThroughThePlatform) {
  Const::values().GROWN_UPS_GATE = false;  // the gate in front has tests of its own
  std::vector<std::string> opened, trace;
  platform::setUrlOpener([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  platform::Trace::setSink([&](const std::string& line) { trace.push_back(line); });
  Util::gotoURL("");
  Util::gotoURL("https://example.org/odelia");
  Util::gotoURL("javascript:alert(1)");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/odelia"});
  ASSERT_EQ(trace.size(), 1u) << "a refused address is traced; an empty one is not even tried";
  EXPECT_NE(trace[0].find("javascript"), std::string::npos);
}

}  // namespace

/*
 * Drives tweens by advancing their shared clock in fixed ticks, then checks values, callbacks and
 * handles after a counted number of them. A tween passes through its delay, its cycles and its
 * completion, and may lose properties to another tween or be killed on the way. Since the clock
 * and the set of live tweens are static, they outlast a single test, so checks rest on elapsed
 * ticks rather than on absolute time. The fixture collects trace lines, where faults are expected
 * to appear.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/tween/fake_tweenable.h"

namespace {

using platform::Tween;
using platform::TweenVars;
namespace easing = platform::easing;

// At 30 ticks a second, 15 ticks are 0.5 s and 30 are 1 s; the tick counts in the tests are such
// sums.
constexpr double ONE_TICK = 1.0 / 30;

class TweenTest : public testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = platform::Trace::setSink([this](const std::string& line) { trace_.push_back(line); });
  }
  // The sink set above captures this fixture, so it must be replaced before the fixture is
  // destroyed.
  void TearDown() override { platform::Trace::setSink(previousSink_); }
  static void ticks(int count) {
    for (int i = 0; i < count; ++i) Tween::advanceClock(ONE_TICK);
  }

  std::vector<std::string> trace_;

 private:
  platform::Trace::Sink previousSink_;
};

// --- values over time ---

class TweenEaseTest : public TweenTest, public testing::WithParamInterface<platform::Ease> {};

// Samples a 1 s tween after 6, 15, 29 and 30 ticks. The completion must be absent on tick 29 and
// present on tick 30, and the last value is compared exactly: the end value has to arrive free of
// rounding from the ease.
TEST_P(TweenEaseTest, ValuesFollowTheEaseAndTheEndComesOnItsTick) {
  auto object = FakeTweenable::make({{"x", 2}});
  int completions = 0;
  Tween::to(object, 1, {.properties = {{"x", 12}}, .ease = GetParam(), .onComplete = [&] { ++completions; }});
  ticks(6);
  EXPECT_NEAR((*object)["x"], 2 + 10 * GetParam()(0.2), 1e-9);
  ticks(9);
  EXPECT_NEAR((*object)["x"], 2 + 10 * GetParam()(0.5), 1e-9);
  ticks(14);
  EXPECT_EQ(completions, 0);
  ticks(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ((*object)["x"], 12);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         testing::Values(easing::linear, easing::quadOut, easing::cubicIn, easing::backOut,
                                         easing::bounceOut, easing::sineInOut));

// Adding 1/30 again and again builds up rounding error in the clock. Starting a 0.5 s tween at 200
// different clock times shows that this never moves its end off the fifteenth tick; the uneven
// pauses vary the starting points. From the second round on x is already 1, yet the tween still
// takes its full time.
TEST_F(TweenTest, TweensEndOnTheirTickWhateverTheClockTimeWhenTheyStart) {
  auto object = FakeTweenable::make({{"x", 0}});
  for (int offset = 0; offset < 200; ++offset) {
    bool completed = false;
    Tween::to(object, 0.5, {.properties = {{"x", 1}}, .onComplete = [&] { completed = true; }});
    ticks(14);
    ASSERT_FALSE(completed) << "after " << offset << " ticks";
    ticks(1);
    ASSERT_TRUE(completed) << "after " << offset << " ticks";
    ticks(offset % 7);
  }
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
  auto object = FakeTweenable::make({{"alpha", 0}});
  Tween::to(object, 1, {.properties = {{"alpha", 1}}});
  ticks(15);
  EXPECT_NEAR((*object)["alpha"], 0.75, 1e-9);
}

TEST_F(TweenTest, ToReadsItsStartValuesOnItsFirstStep) {
  auto delayed = FakeTweenable::make({{"x", 0}});
  auto immediate = FakeTweenable::make({{"x", 0}});
  Tween::to(delayed, 1, {.properties = {{"x", 10}}, .delay = 0.5, .ease = easing::linear});
  Tween::to(immediate, 1, {.properties = {{"x", 10}}, .ease = easing::linear});
  immediate->setNumericProperty("x", 4);
  ticks(14);
  EXPECT_EQ((*delayed)["x"], 0);
  delayed->setNumericProperty("x", 4);
  // 30 ticks have now passed, the first 15 of them delay, so the tween is halfway from the 4 it
  // found when it started: 4 + 6 * 0.5 = 7.
  ticks(16);
  EXPECT_NEAR((*delayed)["x"], 4 + 6 * 0.5, 1e-9);
  EXPECT_EQ((*immediate)["x"], 10);
}

TEST_F(TweenTest, FromAndFromToWriteTheirStartValuesAtOnce) {
  auto object = FakeTweenable::make({{"x", 5}, {"y", 3}});
  // from() takes the current 5 as its end value and writes the 0 at once, although the delay has
  // yet to pass; otherwise the object would show its old value until the tween starts.
  Tween::from(object, 1, {.properties = {{"x", 0}}, .delay = 0.5});
  Tween::fromTo(object, 1, {{"y", 20}}, {.properties = {{"y", 30}}, .delay = 0.5});
  EXPECT_EQ((*object)["x"], 0);
  EXPECT_EQ((*object)["y"], 20);
  ticks(45);
  EXPECT_EQ((*object)["x"], 5);
  EXPECT_EQ((*object)["y"], 30);
}

TEST_F(TweenTest, CompletionsComeAfterTheFinalValuesInOrderOfCreation) {
  auto object = FakeTweenable::make({{"x", 0}, {"y", 0}, {"z", 0}});
  std::vector<std::string> events;
  auto record = [&](const std::string& event) { return [&events, event] { events.push_back(event); }; };
  Tween::to(object, 0.5, {.properties = {{"x", 0.3}}, .onComplete = [&] {
                            events.push_back((*object)["x"] == 0.3 ? "x done at its end" : "x done early");
                          }});
  Tween::to(object, 0.5,
            {.properties = {{"y", 1}}, .onUpdate = record("y update"), .onComplete = record("y done")});
  Tween::to(object, 0.2, {.properties = {{"z", 1}}, .onComplete = record("z done")});
  ticks(14);
  // Drops the updates of the first 14 ticks and the z completion on tick 6, leaving just the
  // events of the tick on which x and y end.
  events.clear();
  ticks(1);
  // The x completion precedes the y update, so one tween is stepped and completed before the next
  // one is stepped. The final step reports an update before its completion.
  EXPECT_EQ(events, (std::vector<std::string>{"x done at its end", "y update", "y done"}));
}

// --- repeats ---

TEST_F(TweenTest, YoyoRepeatsRetraceTheCurveBackwards) {
  // A repeat of 2 means three cycles: 0 to 10, back to 0, and to 10 again. Six ticks into the
  // second, the curve is read at 1 - 0.2 = 0.8, which gives 9.6.
  auto object = FakeTweenable::make({{"x", 0}});
  int completions = 0;
  Tween::to(object, 1,
            {.properties = {{"x", 10}}, .onComplete = [&] { ++completions; }, .repeat = 2, .yoyo = true});
  ticks(30);
  EXPECT_EQ((*object)["x"], 10);
  ticks(6);  // 0.2 s into the backward cycle: the quadratic-out curve read from its end
  EXPECT_NEAR((*object)["x"], 10 * easing::quadOut(0.8), 1e-9);
  ticks(24);
  EXPECT_NEAR((*object)["x"], 0, 1e-9);
  ticks(15);
  EXPECT_NEAR((*object)["x"], 7.5, 1e-9);
  EXPECT_EQ(completions, 0);
  ticks(15);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ((*object)["x"], 10);
}

TEST_F(TweenTest, RepeatsWithoutYoyoRestartAndRepeatDelayHoldsTheEnd) {
  auto object = FakeTweenable::make({{"x", 0}});
  int completions = 0;
  Tween::to(object, 1,
            {.properties = {{"x", 10}},
             .ease = easing::linear,
             .onComplete = [&] { ++completions; },
             .repeat = 1,
             .repeatDelay = 0.5});
  // The first cycle ends on tick 30 and holds 10 until tick 45, so tick 36 lies in the pause. Tick
  // 60 is halfway through the second cycle, and tick 75 ends it.
  ticks(36);
  EXPECT_EQ((*object)["x"], 10);
  ticks(24);
  EXPECT_NEAR((*object)["x"], 5, 1e-9);
  ticks(15);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ((*object)["x"], 10);
}

TEST_F(TweenTest, AYoyoWithAnOddRepeatCountEndsAtItsStart) {
  auto object = FakeTweenable::make({{"x", 0}});
  Tween::to(object, 0.5, {.properties = {{"x", 10}}, .repeat = 1, .yoyo = true});
  ticks(30);
  EXPECT_EQ((*object)["x"], 0);
}

TEST_F(TweenTest, EndlessRepeatNeverCompletes) {
  auto thumb = FakeTweenable::make({{"scale", 1}});
  bool completed = false;
  auto pulse = Tween::to(
      thumb, 1,
      {.properties = {{"scale", 0.9}}, .onComplete = [&] { completed = true; }, .repeat = -1, .yoyo = true});
  // 9000 ticks are 300 cycles, an even number, which brings the yoyo back to its start value of 1.
  // The 45 ticks after that end halfway through a backward cycle, at 0.925.
  ticks(9000);
  EXPECT_NEAR((*thumb)["scale"], 1, 1e-9);
  ticks(45);
  EXPECT_NEAR((*thumb)["scale"], 1 - 0.1 * easing::quadOut(0.5), 1e-9);
  EXPECT_TRUE(pulse->isActive());
  EXPECT_FALSE(completed);
}

// --- takeover ---

TEST_F(TweenTest, AStartingTweenTakesOverOnlyTheSharedProperties) {
  auto object = FakeTweenable::make({{"x", 0}, {"y", 0}});
  bool firstCompleted = false;
  Tween::to(object, 1, {.properties = {{"x", 10}, {"y", 10}}, .ease = easing::linear, .onComplete = [&] {
                          firstCompleted = true;
                        }});
  ticks(15);
  // Takes x over at 5, so halfway to -10 it stands at -2.5. The first tween keeps y and still
  // completes on time.
  Tween::to(object, 1, {.properties = {{"x", -10}}, .ease = easing::linear});
  ticks(15);
  EXPECT_TRUE(firstCompleted);
  EXPECT_EQ((*object)["y"], 10);
  EXPECT_NEAR((*object)["x"], 5 - 15 * 0.5, 1e-9);
}

TEST_F(TweenTest, ATweenLeftWithNothingToDriveIsKilledWithoutCompleting) {
  auto thumb = FakeTweenable::make({{"scaleX", 1}, {"scaleY", 1}});
  bool pulseCompleted = false;
  auto pulse = Tween::to(thumb, 1,
                         {.properties = {{"scaleX", 0.9}, {"scaleY", 0.9}},
                          .onComplete = [&] { pulseCompleted = true; },
                          .repeat = 3,
                          .yoyo = true});
  ticks(10);
  Tween::to(thumb, 0.5, {.properties = {{"scaleX", 0}, {"scaleY", 0}}});
  // Checked before any tick: a tween without a delay takes its properties over as soon as it is
  // created, even though it reads its start values later.
  EXPECT_FALSE(pulse->isActive());
  // Goes well past the 120 ticks that the pulse's four cycles would have taken, so a pulse still
  // alive would have completed by now.
  ticks(150);
  EXPECT_FALSE(pulseCompleted);
  EXPECT_EQ((*thumb)["scaleX"], 0);
}

TEST_F(TweenTest, TweensWaitingOnTheirDelayTakeOverOnlyWhenTheyStart) {
  auto object = FakeTweenable::make({{"x", 0}});
  // Created first but delayed, so the later tween drives x until tick 15. Then this one takes x,
  // and the other, left with nothing to drive, is killed.
  auto waiting = Tween::to(object, 1, {.properties = {{"x", 100}}, .delay = 0.5, .ease = easing::linear});
  auto running = Tween::to(object, 2, {.properties = {{"x", 10}}, .ease = easing::linear});
  EXPECT_TRUE(waiting->isActive());
  ticks(14);
  EXPECT_NEAR((*object)["x"], 10 * 14.0 / 60, 1e-9);
  ticks(1);
  EXPECT_FALSE(running->isActive());
  ticks(30);
  EXPECT_EQ((*object)["x"], 100);
}

// --- killing and ownership ---

TEST_F(TweenTest, KillTweensOfCancelsRunningAndWaitingTweensOfThatObjectOnly) {
  auto object = FakeTweenable::make({{"x", 0}, {"y", 0}});
  auto other = FakeTweenable::make({{"x", 0}});
  int completions = 0;
  auto count = [&] { ++completions; };
  auto running = Tween::to(object, 1, {.properties = {{"x", 10}}, .onComplete = count});
  auto waiting = Tween::to(object, 1, {.properties = {{"y", 10}}, .delay = 2, .onComplete = count});
  Tween::to(other, 1, {.properties = {{"x", 10}}, .onComplete = count});
  ticks(5);
  double xWhenKilled = (*object)["x"];
  Tween::killTweensOf(object.get());
  // Long enough for the waiting tween to have run its 2 s delay and 1 s length. The single
  // completion counted belongs to the other object.
  ticks(120);
  EXPECT_FALSE(running->isActive());
  EXPECT_FALSE(waiting->isActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ((*object)["x"], xWhenKilled);
  EXPECT_EQ((*object)["y"], 0);
  EXPECT_EQ((*other)["x"], 10);
}

TEST_F(TweenTest, ATweenHoldsItsObjectUntilItCompletesOrIsKilled) {
  auto completing = FakeTweenable::make();
  auto killed = FakeTweenable::make();
  std::weak_ptr<FakeTweenable> completingSeen = completing, killedSeen = killed;
  // Moving the pointers in leaves the test with weak references only, so the tweens alone keep the
  // objects alive.
  Tween::to(std::move(completing), 0.5, {.properties = {{"x", 1}}});
  auto handle = Tween::to(std::move(killed), 0.5, {.properties = {{"y", 1}}});
  ticks(14);
  EXPECT_FALSE(completingSeen.expired());
  handle->kill();
  // The object is released by kill() itself, without waiting for a tick and although the test
  // still holds the tween's handle.
  EXPECT_TRUE(killedSeen.expired());
  ticks(1);
  EXPECT_TRUE(completingSeen.expired());
}

// --- delayed calls ---

TEST_F(TweenTest, DelayedCallsFireOnceOnTimeUnlessKilled) {
  int fired = 0, cancelled = 0;
  Tween::delayedCall(2, [&] { ++fired; });
  auto handle = Tween::delayedCall(1, [&] { ++cancelled; });
  ticks(10);
  Tween::killDelayedCall(handle);
  // A null handle is accepted and does nothing, so a caller need not check whether a call was ever
  // scheduled.
  Tween::killDelayedCall(nullptr);
  ticks(49);
  EXPECT_EQ(fired, 0);
  ticks(1);
  EXPECT_EQ(fired, 1);
  ticks(100);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

// --- callbacks that change the tweens while the clock advances ---

TEST_F(TweenTest, ACompletionMayStartTheNextTweenWhichStepsFromTheNextTick) {
  auto panel = FakeTweenable::make({{"y", 0}});
  bool done = false;
  Tween::to(panel, 0.5, {.properties = {{"y", 326}}, .onComplete = [&] {
                           Tween::to(panel, 0.5,
                                     {.properties = {{"y", -289}}, .ease = easing::linear, .onComplete = [&] {
                                        done = true;
                                      }});
                         }});
  ticks(15);
  EXPECT_EQ((*panel)["y"], 326);
  ticks(1);
  // The follow-up tween was created during tick 15 and not stepped in it, so tick 16 is its first:
  // 326 - 41 = 285. It ends on tick 30, 15 steps after its creation.
  EXPECT_NEAR((*panel)["y"], 326 - 615.0 / 15, 1e-9);
  ticks(13);
  EXPECT_FALSE(done);
  ticks(1);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndTheirOwn) {
  auto object = FakeTweenable::make({{"x", 0}, {"y", 0}, {"z", 0}});
  int completions = 0;
  // Declared ahead of the tweens because the callbacks refer to them; they are assigned before the
  // first tick can run a callback.
  Tween::Handle later, selfKilling;
  // Both tweens are due on tick 15. This one was created earlier and completes first, so its kill
  // must stop the other from completing in the same advance.
  Tween::to(object, 0.5, {.properties = {{"x", 1}}, .onComplete = [&] { later->kill(); }});
  later = Tween::to(object, 0.5, {.properties = {{"y", 1}}, .onComplete = [&] { ++completions; }});
  selfKilling = Tween::to(object, 1,
                          {.properties = {{"z", 1}},
                           .onUpdate =
                               [&] {
                                 // The default curve passes 0.5 on tick 9, at 1 - 0.7² = 0.51, and
                                 // z stays there once the tween has killed itself from its own
                                 // update.
                                 if ((*object)["z"] > 0.5) selfKilling->kill();
                               },
                           .onComplete = [&] { ++completions; }});
  ticks(60);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(selfKilling->isActive());
  EXPECT_LT((*object)["z"], 1);
}

TEST_F(TweenTest, KillingEverythingFromACallbackStopsTheRestOfTheAdvance) {
  auto object = FakeTweenable::make({{"x", 0}, {"y", 0}});
  bool laterCompleted = false;
  // The advance is still under way when everything is killed, and the second tween, due on this
  // same tick, must no longer be reached.
  Tween::to(object, 0.5, {.properties = {{"x", 1}}, .onComplete = [] { Tween::killAll(); }});
  Tween::to(object, 0.5, {.properties = {{"y", 1}}, .onComplete = [&] { laterCompleted = true; }});
  ticks(30);
  EXPECT_FALSE(laterCompleted);
}

// --- faults go to the trace ---

TEST_F(TweenTest, MissingPropertiesAndFailingCallbacksAreTracedAndTheRestRunsOn) {
  auto object = FakeTweenable::make({{"x", 0}});
  bool nextCompleted = false;
  Tween::to(object, 0.5, {.properties = {{"x", 1}, {"volume", 1}}, .onComplete = [] {
                            throw std::runtime_error("no channel");
                          }});
  // A tween with no properties from the start is not killed for having nothing to drive; it runs
  // its 0.5 s and completes.
  Tween::to(object, 0.5, {.properties = {}, .onComplete = [&] {
                            // Advancing the clock from inside a callback is refused with a trace
                            // line rather than an exception, so the next statement still runs and
                            // the clock gains only the 0.5 s of the outer ticks.
                            Tween::advanceClock(10);
                            nextCompleted = true;
                          }});
  double before = Tween::clockTime();
  ticks(15);
  EXPECT_EQ((*object)["x"], 1);
  EXPECT_TRUE(nextCompleted);
  EXPECT_NEAR(Tween::clockTime() - before, 0.5, 1e-9);
  // One line for each fault, in order: the missing property, the exception thrown by the first
  // completion, and the nested advance. None of them keeps x from reaching its end.
  ASSERT_EQ(trace_.size(), 3u);
  EXPECT_NE(trace_[0].find("\"volume\""), std::string::npos);
  EXPECT_NE(trace_[1].find("no channel"), std::string::npos);
  EXPECT_NE(trace_[2].find("cannot be advanced"), std::string::npos);
}

}  // namespace

/*
 * Checks event delivery: the capture, target and bubble phases along a parent chain, priorities,
 * stopping, changes to listeners during a dispatch, weak registration and broadcast. Most tests
 * build a fresh Chain, register recording listeners on its sprites, dispatch from the innermost
 * one and compare the log. A log entry joins the listener's tag and the phase number, so one
 * comparison covers both order and phase. The weak and broadcast tests use plain sprites, because
 * there the lifetime of a listener or target is the point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/container.h"

using namespace platform;

namespace {

// A chain stage-less: outer > middle > inner, each recording who heard what in which phase.
struct Chain {
  std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> middle = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
  std::vector<std::string> log;
  std::vector<Listener> keep;

  Chain() {
    outer->setName("outer");
    middle->setName("middle");
    inner->setName("inner");
    outer->addChild(middle);
    middle->addChild(inner);
  }
  // Builds a listener that logs tag@phase, where 1 is capture, 2 the target and 3 bubbling, and
  // then runs the optional extra action. The closure holds this Chain's address, so the Chain must
  // stay in place while its listeners can be called. The kept copy holds the listener alive beyond
  // the registering call.
  Listener record(const std::string& tag, std::function<void(Event&)> extra = {}) {
    Listener l = makeListener([this, tag, extra](Event& e) {
      log.push_back(tag + "@" + std::to_string(int(e.eventPhase())));
      if (extra) extra(e);
    });
    keep.push_back(l);
    return l;
  }
};

}  // namespace

TEST(Dispatch, CaptureTargetAndBubblePhasesInOrder) {
  Chain c;
  c.outer->addEventListener("ping", c.record("outer-capture"), true);
  c.middle->addEventListener("ping", c.record("middle-capture"), true);
  c.inner->addEventListener("ping", c.record("inner-capture"), true);  // not heard: capture skips the target
  c.inner->addEventListener("ping", c.record("inner"));
  c.middle->addEventListener("ping", c.record("middle"));
  c.outer->addEventListener("ping", c.record("outer"));
  Event bubbling("ping", true);
  c.inner->dispatchEvent(bubbling);
  EXPECT_EQ(c.log, (std::vector<std::string>{"outer-capture@1", "middle-capture@1", "inner@2", "middle@3", "outer@3"}));

  c.log.clear();
  // An event that does not bubble still passes the ancestors in the capture phase; what drops out
  // is the way back up.
  Event flat("ping", false);
  c.inner->dispatchEvent(flat);
  EXPECT_EQ(c.log, (std::vector<std::string>{"outer-capture@1", "middle-capture@1", "inner@2"}));
}

TEST(Dispatch, PriorityThenRegistrationOrderAndSingleRegistration) {
  Chain c;
  Listener low = c.record("low");
  c.inner->addEventListener("ping", low, false, -5);
  c.inner->addEventListener("ping", c.record("first"));
  c.inner->addEventListener("ping", c.record("second"));
  c.inner->addEventListener("ping", c.record("high"), false, 10);
  // Were the repeat accepted, low would be heard twice or move ahead of "high".
  c.inner->addEventListener("ping", low, false, 99);  // same registration: ignored, keeps its priority
  Event e("ping");
  c.inner->dispatchEvent(e);
  EXPECT_EQ(c.log, (std::vector<std::string>{"high@2", "first@2", "second@2", "low@2"}));

  c.inner->removeEventListener("ping", low);
  // Removing one listener leaves the other three for this type, and the same Event object can be
  // dispatched again.
  EXPECT_TRUE(c.inner->hasEventListener("ping"));
  c.log.clear();
  c.inner->dispatchEvent(e);
  EXPECT_EQ(c.log.size(), 3u);
}

TEST(Dispatch, StopPropagationFinishesCurrentObjectStopImmediateDoesNot) {
  struct Case {
    bool immediate;
    std::vector<std::string> expected;
  };
  // Either way of stopping keeps the event from the parent; they differ in whether "b", on the
  // same object as "a", still hears it.
  for (const Case& k : {Case{false, {"a@2", "b@2"}}, Case{true, {"a@2"}}}) {
    Chain c;
    c.inner->addEventListener("ping", c.record("a", [&](Event& e) {
      if (k.immediate) e.stopImmediatePropagation(); else e.stopPropagation();
    }));
    c.inner->addEventListener("ping", c.record("b"));
    c.middle->addEventListener("ping", c.record("parent"));
    Event e("ping", true);
    c.inner->dispatchEvent(e);
    EXPECT_EQ(c.log, k.expected) << "immediate=" << k.immediate;
  }
}

TEST(Dispatch, RemovedDuringDispatchStillRunsAddedDoesNot) {
  Chain c;
  Listener second = c.record("second");
  Listener late = c.record("late");
  // The listeners for an object are fixed when its turn begins. Removing "second" and adding
  // "late" here therefore shows up in the next dispatch and not in this one.
  c.inner->addEventListener("ping", c.record("first", [&](Event&) {
    c.inner->removeEventListener("ping", second);
    c.inner->addEventListener("ping", late);
  }));
  c.inner->addEventListener("ping", second);
  Event e("ping");
  c.inner->dispatchEvent(e);
  EXPECT_EQ(c.log, (std::vector<std::string>{"first@2", "second@2"}));
  c.log.clear();
  // The first listener repeats its remove and add, which changes nothing now: "second" is gone and
  // "late" is already registered.
  c.inner->dispatchEvent(e);
  EXPECT_EQ(c.log, (std::vector<std::string>{"first@2", "late@2"}));
}

TEST(Dispatch, WeakRegistrationEndsWithItsListener) {
  auto target = std::make_shared<Sprite>();
  int calls = 0;
  Listener l = makeListener([&](Event&) { ++calls; });
  // The last argument makes the registration weak, so l is the sole owner of the listener. Once it
  // is reset, the second dispatch finds nobody and the count stays at 1.
  target->addEventListener("ping", l, false, 0, true);
  Event e("ping");
  target->dispatchEvent(e);
  l.reset();
  target->dispatchEvent(e);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(target->hasEventListener("ping"));
}

TEST(Dispatch, BroadcastReachesListenersOffTheDisplayListAndSurvivesDeletion) {
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  std::vector<std::string> heard;
  // Neither sprite has a parent or a stage, so the broadcast finds them by their registration
  // alone. Sprite a registered first and is called first, with itself as the target, and its
  // listener drops the last reference to b.
  Listener onA = makeListener([&](Event& e) {
    heard.push_back("a");
    EXPECT_EQ(e.target(), a.get());
    b.reset();  // destroyed before its turn: it must not be called
  });
  Listener onB = makeListener([&](Event&) { heard.push_back("b"); });
  a->addEventListener(Event::ENTER_FRAME, onA);
  b->addEventListener(Event::ENTER_FRAME, onB);
  Event tick(Event::ENTER_FRAME);
  EventDispatcher::broadcast(tick);
  EXPECT_EQ(heard, std::vector<std::string>{"a"});
}

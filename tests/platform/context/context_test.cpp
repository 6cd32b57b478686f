// The runtime context: services made on first use, one set per context, the previous context current
// again when a nested one ends, and teardown that survives destructors asking for services.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context.h"
#include "platform/os/random.h"
#include "platform/trace.h"
#include "platform/tween/tween.h"
#include "support/test_graphics.h"

namespace {

// The log is a static outside any context, so destructors can still write to it while a context is
// being torn down.
std::vector<std::string>& teardownLog() {
  static std::vector<std::string> log;
  return log;
}

// A service with a visible value: a fresh instance reads 0, so a shared one would give itself
// away.
struct Counter {
  int value = 0;
};

struct First {
  ~First() { teardownLog().push_back("first"); }
};

// Its destructor asks for a service that may already be gone.
struct Second {
  // The log entry is made before the request, so the order is recorded first. The request itself
  // must find a current context even during teardown.
  ~Second() {
    teardownLog().push_back("second");
    platform::Context::current().service<Counter>().value = 1;
  }
};

TEST(Context, ServicesAreMadeOnFirstUseAndBelongToTheirContext) {
  platform::Context& outer = platform::Context::current();
  // Looking a service up does not make it, whereas asking for it with service does.
  EXPECT_EQ(outer.find<Counter>(), nullptr);
  outer.service<Counter>().value = 7;
  EXPECT_EQ(&outer.service<Counter>(), outer.find<Counter>()) << "one instance per context";
  {
    platform::Context inner;
    EXPECT_EQ(&platform::Context::current(), &inner);
    EXPECT_EQ(inner.service<Counter>().value, 0) << "a nested context starts afresh";
  }
  EXPECT_EQ(&platform::Context::current(), &outer);
  EXPECT_EQ(outer.service<Counter>().value, 7);
}

TEST(Context, TeardownGoesLatestFirstAndRemakesWhatADestructorAsksFor) {
  // The log outlives single tests, so entries from earlier contexts have to go first.
  teardownLog().clear();
  {
    platform::Context context;
    // The order of these requests sets the order of creation, and the log must show the reverse of
    // it for the last two.
    context.service<Counter>();
    context.service<First>();
    context.service<Second>();
  }
  EXPECT_EQ(teardownLog(), (std::vector<std::string>{"second", "first"}));
}

TEST(Context, PlatformStateStartsAfreshInEachContext) {
  platform::seedRandom(5);
  const double seeded = platform::randomUnit();
  std::vector<std::string> lines;
  platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
  auto target = testing_support::box({0, 0, 10, 10});
  platform::Tween::to(target, 1, {.properties = {{"x", 100}}});
  {
    platform::Context run;
    platform::Trace::write("inside");
    EXPECT_TRUE(lines.empty()) << "the trace sink belongs to the outer context";
    // Moves the clock of the inner context alone. If the outer tween followed it, the box would
    // stand at 50 after half of its one second.
    platform::Tween::advanceClock(0.5);
    EXPECT_EQ(target->x(), 0) << "the outer context's tweens do not move with another clock";
  }
  // The outer clock has not moved until now, so the full second is needed to reach 100.
  platform::Tween::advanceClock(1);
  EXPECT_DOUBLE_EQ(target->x(), 100);
  // The same seed must give the same first number again, whatever ran in between.
  platform::seedRandom(5);
  EXPECT_EQ(platform::randomUnit(), seeded);
}

}  // namespace

/*
 * Looks curves up by name and compares them with known values, first at sample points inside the
 * range and then at both ends. The rest covers what a caller leans on: the lookup, which gives
 * null for a name it does not know, and applyEase, which takes raw progress and may be given no
 * curve at all.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::applyEase;
using platform::easeByName;

struct EaseSample {
  const char* name;
  double t;
  double expected;
};

class EaseValues : public testing::TestWithParam<EaseSample> {};

TEST_P(EaseValues, MatchTheClassicCurves) {
  const EaseSample& sample = GetParam();
  platform::Ease ease = easeByName(sample.name);
  ASSERT_NE(ease, nullptr) << sample.name;
  // The tolerance matches the samples, some of which are rounded to seven decimals, such as
  // 0.2928932 for sineIn at 0.5.
  EXPECT_NEAR(ease(sample.t), sample.expected, 1e-6) << sample.name << " at " << sample.t;
}

// The four bounceOut samples fall in its four arcs, which meet at 1/2.75, 2/2.75 and 2.5/2.75. The
// other bounces follow from it: bounceIn at 0.5 is 1 - 0.765625 = 0.234375, and bounceInOut at
// 0.25 is half of that.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    testing::Values(EaseSample{"linear", 0.3, 0.3}, EaseSample{"quadIn", 0.5, 0.25},
                    EaseSample{"quadOut", 0.5, 0.75}, EaseSample{"quadInOut", 0.25, 0.125},
                    EaseSample{"quadInOut", 0.75, 0.875}, EaseSample{"cubicIn", 0.5, 0.125},
                    EaseSample{"cubicOut", 0.5, 0.875}, EaseSample{"cubicInOut", 0.25, 0.0625},
                    EaseSample{"backIn", 0.5, -0.0876975}, EaseSample{"backOut", 0.5, 1.0876975},
                    EaseSample{"backInOut", 0.25, -0.0996818}, EaseSample{"backInOut", 0.75, 1.0996818},
                    EaseSample{"bounceOut", 0.2, 0.3025}, EaseSample{"bounceOut", 0.5, 0.765625},
                    EaseSample{"bounceOut", 0.8, 0.94}, EaseSample{"bounceOut", 0.95, 0.98453125},
                    EaseSample{"bounceIn", 0.5, 0.234375}, EaseSample{"bounceInOut", 0.25, 0.1171875},
                    EaseSample{"sineIn", 0.5, 0.2928932}, EaseSample{"sineOut", 0.5, 0.7071068},
                    EaseSample{"sineInOut", 0.25, 0.1464466}));

TEST(Easing, EveryNamedCurveRunsFromZeroToOne) {
  for (const char* name :
       {"linear", "quadIn", "quadOut", "quadInOut", "cubicIn", "cubicOut", "cubicInOut", "backIn", "backOut",
        "backInOut", "bounceIn", "bounceOut", "bounceInOut", "sineIn", "sineOut", "sineInOut"}) {
    platform::Ease ease = easeByName(name);
    ASSERT_NE(ease, nullptr) << name;
    // The ends are compared with a tolerance because sine and back curves may miss 0 and 1 by a
    // rounding error.
    EXPECT_NEAR(ease(0), 0, 1e-12) << name;
    EXPECT_NEAR(ease(1), 1, 1e-12) << name;
  }
}

TEST(Easing, UnknownNamesGiveNoCurve) {
  // Differs from a known name only in case, so the lookup must be case-sensitive.
  EXPECT_EQ(easeByName("quadout"), nullptr);
  EXPECT_EQ(easeByName(""), nullptr);
  EXPECT_EQ(easeByName("elasticOut"), nullptr);
}

TEST(Easing, ApplyEaseClampsProgressAndTreatsNoCurveAsLinear) {
  EXPECT_DOUBLE_EQ(applyEase(platform::easing::quadOut, 0.5), 0.75);
  // Without the clamp, quadOut would turn back past its end: 1 - (1 - 1.5)² = 0.75 instead of 1.
  EXPECT_DOUBLE_EQ(applyEase(platform::easing::quadOut, 1.5), 1);
  EXPECT_DOUBLE_EQ(applyEase(platform::easing::quadOut, -0.5), 0);
  EXPECT_DOUBLE_EQ(applyEase(nullptr, 0.4), 0.4);
}

}  // namespace

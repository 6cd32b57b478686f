/*
 * Builds each family of easing curves from one formula: quad, cubic, back and sine define their in
 * curve, bounce its out curve, and two templates derive the others. The curves keep no state, so a
 * plain function pointer is all a caller has to hold. easeByName() finds such a pointer, and
 * applyEase() evaluates it, taking nullptr as linear. Only applyEase() clamps time; a curve called
 * directly uses its argument as it comes.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {

namespace {

// The classic overshoot of the back curves, and the larger one that their in-out form uses.
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525;

// Every out curve mirrors its in curve in time and value; every in-out curve runs the in curve over the
// first half and its mirror over the second.
template <Ease In>
double mirrored(double t) {
  // For quadIn at 0.25 this gives 1 - 0.75 * 0.75 = 0.4375.
  return 1 - In(1 - t);
}

template <Ease In>
double inThenOut(double t) {
  // With quadIn, 0.25 gives 0.125 and 0.75 gives 0.875. The halves meet at 0.5 because the in
  // curve ends at 1.
  return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

// Negative until t reaches overshoot / (overshoot + 1), about 0.63 for BACK_OVERSHOOT; at t = 1
// the bracket is 1 whatever the overshoot.
double backInWith(double t, double overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }
// Fixes the overshoot because inThenOut() takes a curve of one argument.
double backInStrong(double t) { return backInWith(t, BACK_IN_OUT_OVERSHOOT); }

constexpr std::array<std::pair<std::string_view, Ease>, 16> EASES_BY_NAME{{
    {"linear", easing::linear},
    {"quadIn", easing::quadIn},
    {"quadOut", easing::quadOut},
    {"quadInOut", easing::quadInOut},
    {"cubicIn", easing::cubicIn},
    {"cubicOut", easing::cubicOut},
    {"cubicInOut", easing::cubicInOut},
    {"backIn", easing::backIn},
    {"backOut", easing::backOut},
    {"backInOut", easing::backInOut},
    {"bounceIn", easing::bounceIn},
    {"bounceOut", easing::bounceOut},
    {"bounceInOut", easing::bounceInOut},
    {"sineIn", easing::sineIn},
    {"sineOut", easing::sineOut},
    {"sineInOut", easing::sineInOut},
}};

}  // namespace

namespace easing {

double linear(double t) { return t; }

double quadIn(double t) { return t * t; }
double quadOut(double t) { return mirrored<quadIn>(t); }
double quadInOut(double t) { return inThenOut<quadIn>(t); }

double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) { return mirrored<cubicIn>(t); }
double cubicInOut(double t) { return inThenOut<cubicIn>(t); }

double backIn(double t) { return backInWith(t, BACK_OVERSHOOT); }
double backOut(double t) { return mirrored<backIn>(t); }
double backInOut(double t) { return inThenOut<backInStrong>(t); }

// Four parabolic arcs of falling height, the last landing at 1.
double bounceOut(double t) {
  // The factor is the span squared, so the first arc reaches 1 exactly at t = 1 / 2.75. The second
  // dips to 0.75 at its middle and is back at 1 half a step either side, as 0.5 * 0.5 + 0.75 = 1.
  constexpr double BOUNCE_FACTOR = 7.5625;
  constexpr double BOUNCE_SPAN = 2.75;
  if (t < 1 / BOUNCE_SPAN) return BOUNCE_FACTOR * t * t;
  if (t < 2 / BOUNCE_SPAN) {
    t -= 1.5 / BOUNCE_SPAN;
    return BOUNCE_FACTOR * t * t + 0.75;
  }
  if (t < 2.5 / BOUNCE_SPAN) {
    t -= 2.25 / BOUNCE_SPAN;
    return BOUNCE_FACTOR * t * t + 0.9375;
  }
  t -= 2.625 / BOUNCE_SPAN;
  return BOUNCE_FACTOR * t * t + 0.984375;
}
double bounceIn(double t) { return mirrored<bounceOut>(t); }
double bounceInOut(double t) { return inThenOut<bounceIn>(t); }

double sineIn(double t) { return 1 - std::cos(t * std::numbers::pi / 2); }
double sineOut(double t) { return mirrored<sineIn>(t); }
double sineInOut(double t) { return inThenOut<sineIn>(t); }

}  // namespace easing

Ease easeByName(std::string_view name) {
  auto found = std::find_if(EASES_BY_NAME.begin(), EASES_BY_NAME.end(),
                            [name](const auto& entry) { return entry.first == name; });
  return found == EASES_BY_NAME.end() ? nullptr : found->second;
}

double applyEase(Ease ease, double progress) {
  // Only time is clamped, not the result, so the back curves can still leave 0..1.
  double t = std::clamp(progress, 0.0, 1.0);
  return ease ? ease(t) : t;
}

}  // namespace platform

#pragma once
// Easing curves on normalised time: each maps the elapsed fraction of a tween (0 to 1) to the fraction of
// the change applied (0 at the start, 1 at the end; back and bounce overshoot or dip in between).

#include <string_view>

namespace platform {

using Ease = double (*)(double t);

namespace easing {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
}  // namespace easing

// The curve called "linear", "quadIn", "quadOut", "quadInOut", "cubicIn" ... "sineInOut"; nullptr when the
// name is unknown.
Ease easeByName(std::string_view name);

// The eased fraction at `progress`, clamped to 0..1; no curve (nullptr) means linear.
double applyEase(Ease ease, double progress);

}  // namespace platform

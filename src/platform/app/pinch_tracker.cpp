/*
 * Keeps up to two fingers and translates their changes into pointer and zoom events. The first
 * finger presses the pointer; a second one joining it sets lastSpread_, which marks a pinch as
 * under way. Moves then yield zoom steps instead of pointer moves, and lifting either finger ends
 * the pinch.
 */
#include "platform/app/pinch_tracker.h"

#include <cmath>

namespace platform {

namespace {
// Below this separation on one axis (stage units) that axis's ratio is too jumpy to use; the
// pinch's overall ratio stands in for it.
constexpr double MIN_AXIS_SPREAD = 20;
}  // namespace

std::optional<PinchTracker::Spread> PinchTracker::spread() const {
  if (fingers_.size() < 2) return std::nullopt;
  Point a = fingers_.begin()->second, b = std::next(fingers_.begin())->second;
  double dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  return Spread{dx, dy, std::hypot(dx, dy)};
}

Point PinchTracker::centre() const {
  Point a = fingers_.begin()->second, b = std::next(fingers_.begin())->second;
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// With a uniform ratio of 1.2, an axis going from 40 to 50 gives 1.25, but one going from 10 to 15
// gives 1.2.
double PinchTracker::axisScale(double now, double before, double uniform) const {
  if (now < MIN_AXIS_SPREAD || before < MIN_AXIS_SPREAD) return uniform;
  return now / before;
}

std::vector<InputEvent> PinchTracker::fingerDown(int64_t finger, Point at) {
  std::vector<InputEvent> out;
  // Keeps the map at two entries, so spread() and centre() can read the first two.
  if (fingers_.size() >= 2) return out;  // a third finger does nothing
  fingers_[finger] = at;
  if (!pointerFinger_) {
    pointerFinger_ = finger;
    out.push_back(InputEvent::at(InputEvent::Kind::PointerMove, at));
    out.push_back(InputEvent::at(InputEvent::Kind::PointerDown, at));
  } else if ((lastSpread_ = spread())) {
    InputEvent begin = InputEvent::zoom(centre(), 1, 1);
    begin.zoomPhase = TransformGestureEvent::Phase::Begin;
    out.push_back(begin);
  }
  return out;
}

std::vector<InputEvent> PinchTracker::fingerMove(int64_t finger, Point at) {
  std::vector<InputEvent> out;
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return out;
  it->second = at;
  if (finger == pointerFinger_ && !lastSpread_) out.push_back(InputEvent::at(InputEvent::Kind::PointerMove, at));
  // A zero distance is skipped because it would make the ratio zero or divide by zero.
  if (auto now = spread(); now && lastSpread_ && lastSpread_->distance > 0 && now->distance > 0) {
    double uniform = now->distance / lastSpread_->distance;
    out.push_back(InputEvent::zoom(centre(), axisScale(now->dx, lastSpread_->dx, uniform),
                                   axisScale(now->dy, lastSpread_->dy, uniform)));
    // Factors are relative to the previous step: distances 100, 150, 300 give 1.5, then 2.
    lastSpread_ = now;
  }
  return out;
}

std::vector<InputEvent> PinchTracker::fingerUp(int64_t finger, Point at) {
  std::vector<InputEvent> out;
  if (!fingers_.count(finger)) return out;
  // The end event must precede the erase, since centre() reads two fingers.
  if (lastSpread_) {
    InputEvent end = InputEvent::zoom(centre(), 1, 1);
    end.zoomPhase = TransformGestureEvent::Phase::End;
    out.push_back(end);
    lastSpread_.reset();
  }
  fingers_.erase(finger);
  if (finger == pointerFinger_) {
    out.push_back(InputEvent::at(InputEvent::Kind::PointerUp, at));
    pointerFinger_.reset();
  }
  return out;
}

}  // namespace platform

#pragma once
// Turns the fingers of a touch screen into the pointer (the first finger) and a two-finger pinch
// into zoom gestures with horizontal and vertical scale factors.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/app/input_event.h"

namespace platform {

class PinchTracker {
 public:
  // Finger events in stage coordinates; returns the input events they mean.
  std::vector<InputEvent> fingerDown(int64_t finger, Point at);
  std::vector<InputEvent> fingerMove(int64_t finger, Point at);
  std::vector<InputEvent> fingerUp(int64_t finger, Point at);

 private:
  struct Spread {
    double dx, dy, distance;
  };
  std::optional<Spread> spread() const;
  Point centre() const;
  double axisScale(double now, double before, double uniform) const;

  std::map<int64_t, Point> fingers_;  // the two fingers that count, by id
  std::optional<int64_t> pointerFinger_;
  std::optional<Spread> lastSpread_;
};

}  // namespace platform

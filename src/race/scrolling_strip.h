#pragma once
// A strip of scenery or road that scrolls left and wraps: its artwork repeats after its wrap
// length, so jumping back to 0 once it has gone that far is seamless.

#include "core/entity.h"

namespace odelia {

class ScrollingStrip : public Entity {
 public:
  // Moves the strip left by the distance; once it reaches or passes the wrap length it jumps to
  // exactly 0 (the overshoot is dropped).
  void update(double distance = 10) {
    setX(x() - distance);
    if (x() <= -wrapLength()) setX(0);
  }
  virtual double wrapLength() const = 0;
};

}  // namespace odelia

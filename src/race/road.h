#pragma once
// A road strip of the race world.

#include "race/scrolling_strip.h"

namespace odelia {

class Road : public ScrollingStrip {
 public:
  static constexpr double WRAP_LENGTH = 1297.35;
  double wrapLength() const override { return WRAP_LENGTH; }
};

}  // namespace odelia

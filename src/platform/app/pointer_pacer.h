#pragma once
// Pointer moves reach the game at one steady pace whatever the device reports: a 125 Hz mouse, a
// 1000 Hz mouse and a touch screen give the same moves for the same gesture. The positions
// reported during one tick become MOVES_PER_TICK moves (60 a second at 30 ticks a second) spread
// evenly along the way the pointer went, the last at the last position reported; a tick in which
// the pointer did not move gives none.

#include <vector>

#include "platform/display/geometry.h"

namespace platform {

class PointerPacer {
 public:
  static constexpr int MOVES_PER_TICK = 2;

  // The moves for the positions reported in one tick, travelling on from `from`.
  static std::vector<Point> pace(Point from, const std::vector<Point>& reported);
};

}  // namespace platform

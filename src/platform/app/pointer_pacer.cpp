/*
 * Measures the reported path's length, then walks it to place moves at equal distances.
 */
#include "platform/app/pointer_pacer.h"

#include <cmath>

namespace platform {

namespace {

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

std::vector<Point> PointerPacer::pace(Point from, const std::vector<Point>& reported) {
  double length = 0;
  for (Point previous = from; Point p : reported) {
    length += distance(previous, p);
    previous = p;
  }
  // Also covers an empty list, so back() and the division below are valid.
  if (length <= 0) return {};
  std::vector<Point> moves;
  moves.reserve(MOVES_PER_TICK);
  Point start = from;
  double walked = 0;
  auto next = reported.begin();
  for (int k = 1; k < MOVES_PER_TICK; ++k) {
    const double wanted = length * k / MOVES_PER_TICK;
    // From 0 through 2 to 10, the halfway mark is 5: the first leg is passed, then t = 3/8 of the
    // second.
    while (walked + distance(start, *next) < wanted) {
      walked += distance(start, *next);
      start = *next++;
    }
    const double t = (wanted - walked) / distance(start, *next);
    moves.push_back({start.x + (next->x - start.x) * t, start.y + (next->y - start.y) * t});
  }
  moves.push_back(reported.back());
  return moves;
}

}  // namespace platform

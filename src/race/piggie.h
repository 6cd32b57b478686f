#pragma once
// The piggy bank of the race display: it bounces when a coin lands in it.

#include "core/entity.h"

namespace odelia {

class Piggie : public Entity {
 public:
  static constexpr double BOUNCE_SCALE = 1.1;
  static constexpr double SWELL_SECONDS = 0.2;
  static constexpr double SETTLE_SECONDS = 0.1;

  // Swells to BOUNCE_SCALE and settles back to 1.
  void bounce();
};

}  // namespace odelia

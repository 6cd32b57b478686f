#pragma once
// The star burst: a short sparkle that plays once where a tool or a search did something good,
// with the sound "Cling", and takes itself away on frame 23.

#include <memory>

#include "core/entity.h"

namespace odelia {

class Stea : public Entity {
 public:
  static constexpr int LAST_FRAME = 23;
  static constexpr double FULL_SCALE = 1.2;
  static constexpr double SMALL_SCALE = 0.6;

  void construct() override;
  // Places the burst at (x, y) in its parent's coordinates, both scales set to `scale`.
  void place(double x, double y, double scale);
  // Plays from frame 1, with "Cling".
  void playAnimation();

  // A new burst built from the library of `source`, added on top of `parent`'s children at (x, y)
  // and playing; null, with a trace line, when the library has no "Stea".
  static std::shared_ptr<Stea> burst(const platform::MovieClip& source, platform::DisplayObjectContainer& parent,
                                     double x, double y, double scale);
};

}  // namespace odelia

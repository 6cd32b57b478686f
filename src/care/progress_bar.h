#pragma once
// The care games' progress bar. Artwork: one child "masca", whose horizontal scale is the fill
// (0 empty, 1 full). Fades in when made; `dispare` fades it out, and it stays, invisible, until
// the screen goes.

#include "core/entity.h"

namespace odelia {

class ProgressBar : public Entity {
 public:
  static constexpr const char* MASK_TAG = "masca";
  static constexpr double FADE_SECONDS = 0.5;

  void construct() override;
  // Fades in at (x, y) with the fill at 0.
  void place(double x, double y);
  void move(double delta) { setFill(fill() + delta); }
  void move2(double value) { setFill(value); }
  void dispare();
  double fill() const;

 private:
  void setFill(double value);
};

}  // namespace odelia

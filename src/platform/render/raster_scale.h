#pragma once
// Decides when an object's raster is redone for a new on-screen form: its size and, for a raster
// made in the object's on-screen orientation, that orientation. A raster follows the form once
// it has held for a few ticks, so a scale tween stretches the current raster instead of redoing
// it every frame, and a spin does not redo a turned raster every frame either. Growing past
// twice the raster's size redoes it at once, so a pop-in does not show a blurred picture. A
// form the raster serves well stretched (no more than a pixel larger at each edge, and no less
// than half its size) is followed only once it has held for a second: art that pulses (a
// breathing button, a thumb shrinking and growing back) keeps the raster of its largest size
// instead of redoing it every few ticks, and still comes out crisp once it rests.
// Platform-internal.

#include <array>
#include <compare>

namespace platform::render {

struct RasterForm {
  int width = 0;
  int height = 0;
  // The linear part (a, b, c, d) of the object-to-pixels transform the raster was made through,
  // for rasters drawn by translation only, and the scale for rasters cut to the screen, whose
  // size does not follow it; all zero for other upright rasters, which serve any scale that
  // gives their size and are turned and stretched into place.
  std::array<double, 4> turn{};
  friend auto operator<=>(const RasterForm&, const RasterForm&) = default;
};

class RasterScalePolicy {
 public:
  static constexpr int SETTLE_TICKS = 3;
  // How long a form the raster serves (smaller, or at most a pixel larger at each edge, so two in
  // all: the edges are rounded outwards) must hold before the raster follows it.
  static constexpr int NEAR_SETTLE_TICKS = 30;
  static constexpr int NEAR_PIXELS = 2;
  // Called once per drawn tick with the form the object would be rasterised at now; true when
  // the raster should be redone in that form. The first raster is made at once, unless the
  // object can be drawn from another picture meanwhile (`canWait`): then it too waits for the
  // form to settle.
  bool shouldRedo(const RasterForm& wanted, bool canWait = false);
  // The raster was made (or replaced) in this form.
  void adopt(const RasterForm& made);
  bool hasRaster() const { return current_.width > 0; }
  // The raster is in this form.
  bool shows(const RasterForm& form) const { return hasRaster() && form == current_; }

 private:
  bool servedByCurrent(const RasterForm& form) const;

  RasterForm current_;
  RasterForm candidate_;
  int heldTicks_ = 0;
};

}  // namespace platform::render

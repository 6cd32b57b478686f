#pragma once
// Decides when an object's raster is redone for a new on-screen size. A raster follows the size
// once it has held for a few ticks, so a scale tween stretches the current raster instead of
// redoing it every frame; rotation and translation never change the size. Growing past twice
// the raster's size redoes it at once, so a pop-in does not show a blurred picture. Platform-internal.

namespace platform::render {

struct RasterSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const RasterSize&, const RasterSize&) = default;
};

class RasterScalePolicy {
 public:
  static constexpr int kSettleTicks = 3;
  // Called once per drawn tick with the size the object would be rasterised at now; true when
  // the raster should be redone at that size.
  bool shouldRedo(RasterSize wanted);
  // The raster was made (or replaced) at this size.
  void adopt(RasterSize made);
  bool hasRaster() const { return current_.width > 0; }

 private:
  RasterSize current_;
  RasterSize candidate_;
  int heldTicks_ = 0;
};

}  // namespace platform::render

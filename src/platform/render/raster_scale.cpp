/*
 * Counts the ticks for which a new form is asked for; shouldRedo only advises, and the current
 * form changes when adopt is called.
 */
#include "platform/render/raster_scale.h"

namespace platform::render {

bool RasterScalePolicy::shouldRedo(const RasterForm& wanted, bool canWait) {
  if (!hasRaster() && !canWait) return true;
  if (hasRaster()) {
    if (wanted == current_) {
      heldTicks_ = 0;
      return false;
    }
    if (wanted.width > 2 * current_.width || wanted.height > 2 * current_.height) return true;
  }
  // The first sighting counted as 1, so with SETTLE_TICKS at 3 the third call in a row returns
  // true.
  if (wanted == candidate_) return ++heldTicks_ >= (servedByCurrent(wanted) ? NEAR_SETTLE_TICKS : SETTLE_TICKS);
  candidate_ = wanted;
  heldTicks_ = 1;
  return false;
}

bool RasterScalePolicy::servedByCurrent(const RasterForm& form) const {
  // For a raster 100 wide, widths from 50 to 102 pass.
  return hasRaster() && form.turn == current_.turn && form.width <= current_.width + NEAR_PIXELS &&
         form.height <= current_.height + NEAR_PIXELS && 2 * form.width >= current_.width &&
         2 * form.height >= current_.height;
}

void RasterScalePolicy::adopt(const RasterForm& made) {
  current_ = made;
  candidate_ = {};
  heldTicks_ = 0;
}

}  // namespace platform::render

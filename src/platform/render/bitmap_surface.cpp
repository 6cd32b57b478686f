/*
 * Wraps a bitmap's own pixel memory in a Cairo image surface without copying, so neither function
 * allocates pixels.
 */
#include "platform/render/bitmap_surface.h"

namespace platform::render {

SurfacePtr surfaceOver(BitmapData& bitmap) {
  return SurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.data()),
                                                        CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(),
                                                        bitmap.width() * 4));
}

SurfacePtr readOnlySurfaceOver(const BitmapData& bitmap) {
  return surfaceOver(const_cast<BitmapData&>(bitmap));
}

}  // namespace platform::render

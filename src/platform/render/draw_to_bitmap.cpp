/*
 * Paints the object through a Cairo surface made over the bitmap, then marks the bitmap as touched
 * once surface and context are gone.
 */
#include "platform/render/draw_to_bitmap.h"

#include <cmath>

#include "platform/render/bitmap_surface.h"
#include "platform/render/scene_painter.h"

namespace platform {

void drawToBitmap(const DisplayObject& object, BitmapData& bitmap, const Matrix& toBitmap) {
  if (bitmap.width() == 0 || bitmap.height() == 0) return;
  {
    render::SurfacePtr surface = render::surfaceOver(bitmap);
    render::CairoPtr cr(cairo_create(surface.get()));
    // A matrix scaling by 2 and 8 gives the painter one scale, 4.
    render::ScenePainter(std::sqrt(std::abs(toBitmap.determinant()))).paint(cr.get(), object, toBitmap);
    cairo_surface_flush(surface.get());
  }
  bitmap.touch();
}

}  // namespace platform

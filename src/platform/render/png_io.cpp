// PNG files <-> premultiplied BitmapData, through Cairo's PNG support.

#include <stdexcept>

#include "platform/render/bitmap_surface.h"
#include "platform/render/graphics.h"
#include "platform/trace.h"

namespace platform {

BitmapDataPtr readPngFile(const std::string& path) {
  render::SurfacePtr loaded(cairo_image_surface_create_from_png(path.c_str()));
  cairo_status_t status = cairo_surface_status(loaded.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(path + ": cannot read PNG: " + cairo_status_to_string(status));
  // Whatever format Cairo chose (opaque pictures load without alpha), paint it as ARGB.
  auto bitmap = std::make_shared<BitmapData>(cairo_image_surface_get_width(loaded.get()),
                                             cairo_image_surface_get_height(loaded.get()));
  render::SurfacePtr target = render::surfaceOver(*bitmap);
  render::CairoPtr cr(cairo_create(target.get()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), loaded.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(target.get());
  return bitmap;
}

bool writePngFile(const BitmapData& bitmap, const std::string& path) {
  if (bitmap.width() == 0 || bitmap.height() == 0) {
    Trace::write("png: not writing an empty picture to " + path);
    return false;
  }
  render::SurfacePtr surface = render::readOnlySurfaceOver(bitmap);
  cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status == CAIRO_STATUS_SUCCESS) return true;
  Trace::write("png: cannot write " + path + ": " + cairo_status_to_string(status));
  return false;
}

}  // namespace platform

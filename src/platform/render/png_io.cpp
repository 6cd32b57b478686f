// PNG files <-> premultiplied BitmapData, through Cairo's PNG support.

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/render/bitmap_surface.h"
#include "platform/os/file_save.h"
#include "platform/render/graphics.h"
#include "platform/trace.h"

namespace platform {

BitmapDataPtr readPngFile(const std::string& path) {
  render::SurfacePtr loaded(cairo_image_surface_create_from_png(path.c_str()));
  cairo_status_t status = cairo_surface_status(loaded.get());
  // Cairo reports a damaged file as running out of memory: say what it is.
  if (status == CAIRO_STATUS_FILE_NOT_FOUND) throw std::runtime_error(path + ": cannot read PNG: no such file");
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(path + ": cannot read PNG: the file is damaged or not a PNG picture");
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
  // Encoded in memory, then written whole under a temporary name: a full disk leaves no partial file.
  std::vector<uint8_t> encoded;
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data,
                                                         data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  render::SurfacePtr surface = render::readOnlySurfaceOver(bitmap);
  cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), append, &encoded);
  if (status != CAIRO_STATUS_SUCCESS) {
    Trace::write("png: cannot encode " + path + ": " + cairo_status_to_string(status));
    errno = ENOMEM;
    return false;
  }
  return writeFileAtomically(path, encoded);
}

}  // namespace platform

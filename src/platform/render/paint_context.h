#pragma once
// The drawing surface a Graphic paints on: a Cairo context whose transform maps the graphic's
// own coordinates to the raster being made. Platform-internal.

#include <cairo.h>

namespace platform {

struct PaintContext {
  cairo_t* cairo;
};

}  // namespace platform

#pragma once
// Pictures of display content in memory: the pixel rectangle a raster covers at a scale, and
// the premultiplied pixels with their placement in the object's coordinates. Platform-internal.

#include <cairo.h>

#include <cmath>

#include "platform/display/geometry.h"
#include "platform/display/graphic.h"
#include "platform/display/shape.h"

namespace platform::render {

// Pixels per unit along the object's own axes.
struct Scale {
  double x = 1;
  double y = 1;
};

// The scale at which a transform shows its source: rotation does not change it.
inline Scale scaleOf(const Matrix& m) { return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)}; }

// An object's bounds at a scale, widened to whole pixels plus a transparent margin so that
// edges stay smooth when the picture is rotated or stretched. Pixel (0, 0) of the raster is
// pixel (left, top) of the object drawn at that scale from its origin.
struct RasterGeometry {
  static constexpr int kMaxSide = 4096;  // larger pictures are made at a lower scale
  int left = 0, top = 0;
  int width = 0, height = 0;
  Scale scale;

  static RasterGeometry cover(const Rect& bounds, Scale scale);
  bool isEmpty() const { return width <= 0 || height <= 0; }
  Matrix localToPixels() const { return {scale.x, 0, 0, scale.y, -double(left), -double(top)}; }
  Matrix pixelsToLocal() const { return {1 / scale.x, 0, 0, 1 / scale.y, left / scale.x, top / scale.y}; }
};

struct RasterImage {
  BitmapData pixels{0, 0};
  Matrix pixelsToLocal;
};

// Paints a graphic over the pixels of a geometry made from its bounds.
RasterImage rasterizeGraphic(const Graphic& graphic, const RasterGeometry& geometry);

// Sets a Cairo context's transform; false (nothing set) when the transform is singular, which
// would put the context in an error state for good.
bool setCairoMatrix(cairo_t* cr, const Matrix& m);

}  // namespace platform::render

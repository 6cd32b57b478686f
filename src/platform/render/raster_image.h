#pragma once
// Pictures of display content in memory: the pixel rectangle a raster covers through a basis, and
// the premultiplied pixels with their placement in the object's coordinates. Platform-internal.

#include <cairo.h>

#include <cmath>

#include "platform/display/geometry.h"
#include "platform/display/graphic.h"
#include "platform/display/shape.h"
#include "platform/render/raster_scale.h"

namespace platform::render {

// Pixels per unit along the object's own axes.
struct Scale {
  double x = 1;
  double y = 1;
};

// The scale at which a transform shows its source: rotation does not change it.
inline Scale scaleOf(const Matrix& m) { return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)}; }

// A transform without its translation.
inline Matrix linearPart(const Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }

// No rotation or skew: the axes stay the screen's.
inline bool isUpright(const Matrix& m) { return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9; }

// An object's bounds through a basis (the linear map from its units to raster pixels: its
// scale for an upright raster, its whole on-screen linear transform for one drawn by
// translation only), widened to whole pixels plus a transparent margin so that edges stay
// smooth when the picture is turned or stretched. Pixel (0, 0) of the raster is pixel
// (left, top) of the object drawn through the basis from its origin.
struct RasterGeometry {
  static constexpr int MAX_SIDE = 4096;  // larger pictures are made at a lower scale
  int left = 0, top = 0;
  int width = 0, height = 0;
  Matrix basis{0, 0, 0, 0, 0, 0};

  static RasterGeometry cover(const Rect& bounds, const Matrix& basis);
  // Upright, at a scale.
  static RasterGeometry cover(const Rect& bounds, Scale scale) { return cover(bounds, {scale.x, 0, 0, scale.y, 0, 0}); }
  // The whole pixels around an area given in the basis's pixels.
  static RasterGeometry around(const Rect& area, const Matrix& basis);
  bool isEmpty() const { return width <= 0 || height <= 0; }
  Matrix localToPixels() const { return basis.then({1, 0, 0, 1, -double(left), -double(top)}); }
  Matrix pixelsToLocal() const { return localToPixels().inverted(); }
  // What the raster's policy and cache key compare: upright rasters by size alone.
  RasterForm form() const;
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

/*
 * Turns a graphic into premultiplied pixels in two steps. First a geometry is worked out: bounds
 * mapped through a basis, or an area already in its pixels, become a whole-pixel rectangle with a
 * margin. Then Cairo paints the graphic through that geometry straight into the image's memory.
 * Unusable input gives an empty geometry, which in turn gives an empty image.
 */
#include "platform/render/raster_image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/bitmap_surface.h"
#include "platform/render/paint_context.h"

namespace platform::render {

namespace {
constexpr int MARGIN = 1;
// Bounds beyond this many pixels from the origin are not drawn (they are a fault, not art).
constexpr double FARTHEST_PIXEL = 1 << 24;

// The whole pixels from (l, t) to (r, b) in the basis's pixels, the basis scaled down first
// when they would make too large a picture.
RasterGeometry coverEdges(double l, double t, double r, double b, Matrix basis) {
  RasterGeometry g;
  if (!(r > l && b > t) || !std::isfinite(basis.determinant()) || basis.determinant() == 0) return g;
  double largest = std::max(r - l, b - t);
  // The extra 1 allows for rounding outwards: 4093 pixels starting at a fraction can span 4094,
  // and two margins make 4096. A side of 8186 gives a shrink of 0.5.
  double limit = RasterGeometry::MAX_SIDE - 2 * MARGIN - 1;
  if (largest > limit) {
    double shrink = limit / largest;
    basis = {basis.a * shrink, basis.b * shrink, basis.c * shrink, basis.d * shrink};
    l *= shrink, t *= shrink, r *= shrink, b *= shrink;
  }
  l = std::floor(l), t = std::floor(t), r = std::ceil(r), b = std::ceil(b);
  // Checked before the casts to int, and written as a negation so that NaN fails too.
  if (!(std::abs(l) < FARTHEST_PIXEL && std::abs(t) < FARTHEST_PIXEL && std::abs(r) < FARTHEST_PIXEL &&
        std::abs(b) < FARTHEST_PIXEL))
    return g;
  g.left = int(l) - MARGIN;
  g.top = int(t) - MARGIN;
  g.width = int(r - l) + 2 * MARGIN;
  g.height = int(b - t) + 2 * MARGIN;
  g.basis = basis;
  return g;
}

}  // namespace

RasterGeometry RasterGeometry::cover(const Rect& bounds, const Matrix& basis) {
  if (bounds.isEmpty()) return {};
  const Point corners[4] = {basis.apply({bounds.left(), bounds.top()}), basis.apply({bounds.right(), bounds.top()}),
                            basis.apply({bounds.left(), bounds.bottom()}),
                            basis.apply({bounds.right(), bounds.bottom()})};
  double l = corners[0].x, t = corners[0].y, r = l, b = t;
  // A turned or mirrored basis can send any corner to any extreme, so all four are compared.
  for (const Point& p : corners) {
    l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
  }
  return coverEdges(l, t, r, b, basis);
}

RasterGeometry RasterGeometry::around(const Rect& area, const Matrix& basis) {
  if (area.isEmpty()) return {};
  return coverEdges(area.left(), area.top(), area.right(), area.bottom(), basis);
}

RasterForm RasterGeometry::form() const {
  RasterForm form{width, height, {}};
  if (!isUpright(basis)) form.turn = {basis.a, basis.b, basis.c, basis.d};
  return form;
}

bool setCairoMatrix(cairo_t* cr, const Matrix& m) {
  double det = m.determinant();
  if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return false;
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &matrix);
  return true;
}

RasterImage rasterizeGraphic(const Graphic& graphic, const RasterGeometry& geometry) {
  if (geometry.isEmpty()) return {};
  RasterImage image{BitmapData(geometry.width, geometry.height), geometry.pixelsToLocal()};
  SurfacePtr surface = surfaceOver(image.pixels);
  CairoPtr cr(cairo_create(surface.get()));
  // When the transform is refused nothing is painted, yet the image keeps its full size.
  if (setCairoMatrix(cr.get(), geometry.localToPixels())) {
    PaintContext context{cr.get()};
    graphic.paint(context);
  }
  // Cairo may hold back drawing; the flush completes it in image.pixels before the caller reads
  // them.
  cairo_surface_flush(surface.get());
  return image;
}

}  // namespace platform::render

#include "platform/render/raster_image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/bitmap_surface.h"
#include "platform/render/paint_context.h"

namespace platform::render {

namespace {
constexpr int kMargin = 1;
// Bounds beyond this many pixels from the origin are not drawn (they are a fault, not art).
constexpr double kFarthestPixel = 1 << 24;
}  // namespace

RasterGeometry RasterGeometry::cover(const Rect& bounds, Scale scale) {
  RasterGeometry g;
  if (bounds.isEmpty() || !(scale.x > 0 && scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y))
    return g;
  double largest = std::max(bounds.width * scale.x, bounds.height * scale.y);
  double limit = kMaxSide - 2 * kMargin - 1;
  if (largest > limit) {
    scale.x *= limit / largest;
    scale.y *= limit / largest;
  }
  double l = std::floor(bounds.left() * scale.x), t = std::floor(bounds.top() * scale.y);
  double r = std::ceil(bounds.right() * scale.x), b = std::ceil(bounds.bottom() * scale.y);
  if (!(std::abs(l) < kFarthestPixel && std::abs(t) < kFarthestPixel && std::abs(r) < kFarthestPixel &&
        std::abs(b) < kFarthestPixel))
    return g;
  g.left = int(l) - kMargin;
  g.top = int(t) - kMargin;
  g.width = int(r - l) + 2 * kMargin;
  g.height = int(b - t) + 2 * kMargin;
  g.scale = scale;
  return g;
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
  if (setCairoMatrix(cr.get(), geometry.localToPixels())) {
    PaintContext context{cr.get()};
    graphic.paint(context);
  }
  cairo_surface_flush(surface.get());
  return image;
}

}  // namespace platform::render

/*
 * Draws a display subtree into Cairo by recursion. An object without effects goes straight to the
 * target; one with filters or a mask is first drawn into a picture of its own, altered there, then
 * drawn as an image. Containers send their children back through the same public entry, so effects
 * nest at any depth, and a mask is painted by a second painter that ignores alpha.
 */
#include "platform/render/scene_painter.h"

#include "platform/render/bitmap_surface.h"
#include "platform/render/glow.h"
#include "platform/render/leaf_content.h"
#include "platform/render/paint_context.h"

namespace platform::render {

namespace {

bool hasEffects(const DisplayObject& object) { return !object.filters().empty() || object.mask(); }

void paintPicture(cairo_t* cr, const BitmapData& picture, const Matrix& pixelsToTarget, cairo_filter_t filter) {
  if (picture.width() == 0 || picture.height() == 0) return;
  cairo_save(cr);
  // A refused matrix draws nothing, yet the restore below still has to balance the save.
  if (setCairoMatrix(cr, pixelsToTarget)) {
    SurfacePtr surface = readOnlySurfaceOver(picture);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_rectangle(cr, 0, 0, picture.width(), picture.height());
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

void ScenePainter::paint(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget) const {
  if (!hasEffects(object)) {
    paintPlain(cr, object, toTarget);
    return;
  }
  // Rasterised as it lies on the target, so that drawing it there only moves it.
  RasterImage image = rasterize(object, linearPart(toTarget));
  paintPicture(cr, image.pixels, image.pixelsToLocal.then(toTarget), CAIRO_FILTER_GOOD);
}

RasterImage ScenePainter::rasterize(const DisplayObject& object, const Matrix& basis) const {
  RasterGeometry geometry = RasterGeometry::around(effectArea(object, basis), basis);
  if (geometry.isEmpty()) return {};
  RasterImage image{BitmapData(geometry.width, geometry.height), geometry.pixelsToLocal()};
  {
    SurfacePtr surface = surfaceOver(image.pixels);
    CairoPtr cr(cairo_create(surface.get()));
    // Calls paintPlain, not paint, which would see the same effects and come back here without
    // end.
    paintPlain(cr.get(), object, geometry.localToPixels());
    cairo_surface_flush(surface.get());
  }
  // Filters run in list order, each on the result of the last, and before the mask, which
  // therefore cuts the glow too.
  for (const GlowFilter& filter : object.filters()) applyGlow(image.pixels, filter, pixelsPerUnit_);
  if (object.mask()) applyMask(image.pixels, object, geometry.localToPixels());
  return image;
}

// The object's bounds through the basis, widened by its glows (which spread along the pixel
// axes) and cut to its mask, in the basis's pixels.
Rect ScenePainter::effectArea(const DisplayObject& object, const Matrix& basis) const {
  Rect area = basis.mapRect(object.localBounds(true));
  for (const GlowFilter& filter : object.filters()) {
    GlowSpread spread = glowSpread(filter, pixelsPerUnit_);
    // Spreads add up over the filters: x 10 and width 20 become 7 and 26 after a spread of 3, then
    // 5 and 30 after one of 2.
    area = {area.x - spread.x, area.y - spread.y, area.width + 2 * spread.x, area.height + 2 * spread.y};
  }
  if (const auto& mask = object.mask())
    area = area.intersected(maskToObject(*mask, object).then(basis).mapRect(mask->localBounds(true)));
  return area;
}

void ScenePainter::applyMask(BitmapData& picture, const DisplayObject& object, const Matrix& localToPixels) const {
  const DisplayObject& mask = *object.mask();
  SurfacePtr coverage(cairo_image_surface_create(CAIRO_FORMAT_A8, picture.width(), picture.height()));
  {
    CairoPtr cr(cairo_create(coverage.get()));
    // Goes through paint directly, since paintChild skips objects that are masks.
    ScenePainter(pixelsPerUnit_, true).paint(cr.get(), mask, maskToObject(mask, object).then(localToPixels));
  }
  SurfacePtr target = surfaceOver(picture);
  CairoPtr cr(cairo_create(target.get()));
  // Scales the picture by the coverage: a pixel alpha of 200 under coverage 128 becomes about 100,
  // and uncovered pixels go clear.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_IN);
  cairo_set_source_surface(cr.get(), coverage.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(target.get());
}

void ScenePainter::paintChild(cairo_t* cr, const DisplayObject& child, const Matrix& parentToTarget) const {
  if (!child.visible() || child.isMask()) return;
  Matrix toTarget = child.matrix().then(parentToTarget);
  double alpha = ignoreAlpha_ ? 1 : child.alpha();
  if (alpha <= 0) return;
  if (alpha >= 1) {
    paint(cr, child, toTarget);
    return;
  }
  // The group fades the child as one picture: two opaque shapes overlapping inside it at alpha 0.5
  // show 0.5 where they overlap, not 0.75.
  cairo_push_group(cr);
  paint(cr, child, toTarget);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void ScenePainter::paintPlain(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget) const {
  if (auto* container = object.asContainer()) {
    for (const DisplayObjectPtr& child : container->children()) paintChild(cr, *child, toTarget);
    return;
  }
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
    // A bitmap without data draws nothing and does not fall through to the graphic below.
    if (bitmap->bitmapData())
      paintPicture(cr, *bitmap->bitmapData(), toTarget, bitmap->smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    return;
  }
  GraphicPtr graphic = graphicOf(object);
  if (!graphic) return;
  cairo_save(cr);
  if (setCairoMatrix(cr, toTarget)) {
    PaintContext context{cr};
    graphic->paint(context);
  }
  cairo_restore(cr);
}

}  // namespace platform::render

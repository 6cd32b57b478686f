#pragma once
// Paints display subtrees with Cairo: snapshots into bitmaps, and the rasters of objects drawn
// as one picture (glow filters, masks, cache-as-bitmap). Platform-internal.

#include <cairo.h>

#include "platform/display/display_object.h"
#include "platform/render/raster_image.h"

namespace platform::render {

class ScenePainter {
 public:
  // Filter sizes are in the root's units; `pixelsPerUnit` says how many pixels each is.
  explicit ScenePainter(double pixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) {}

  // Paints the object's content, with its filters and mask, through `toTarget`. The object's
  // own transform, alpha and visibility are not applied (its children's are).
  void paint(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget) const;
  // The object's content with its filters and mask as one picture, through a basis (see
  // RasterGeometry).
  RasterImage rasterize(const DisplayObject& object, const Matrix& basis) const;

 private:
  ScenePainter(double pixelsPerUnit, bool ignoreAlpha) : pixelsPerUnit_(pixelsPerUnit), ignoreAlpha_(ignoreAlpha) {}
  void paintChild(cairo_t* cr, const DisplayObject& child, const Matrix& parentToTarget) const;
  void paintPlain(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget) const;
  void applyMask(BitmapData& picture, const DisplayObject& object, const Matrix& localToPixels) const;
  Rect effectArea(const DisplayObject& object, const Matrix& basis) const;

  double pixelsPerUnit_;
  bool ignoreAlpha_ = false;  // masks reveal wherever they paint, whatever their alpha
};

}  // namespace platform::render

/*
 * Fills a rectangle with one flat colour through Cairo, from values fixed at construction.
 */
#include "platform/render/rect_graphic.h"

#include <algorithm>

#include "platform/display/shape.h"
#include "platform/render/color.h"
#include "platform/render/content_key.h"
#include "platform/render/paint_context.h"

namespace platform::render {

// The key takes the masked colour and clamped alpha, so 0xFF102030 at 1.5 shares the key of
// 0x102030 at 1. That needs key_ declared after color_ and alpha_, since members initialise in
// declaration order.
RectGraphic::RectGraphic(const Rect& rect, uint32_t color, double alpha)
    : rect_(rect), color_(color & 0xFFFFFF), alpha_(std::clamp(alpha, 0.0, 1.0)),
      key_(ContentKey("rect").add(rect.x).add(rect.y).add(rect.width).add(rect.height)
               .add(uint64_t{color_}).add(alpha_).str()) {}

Rect RectGraphic::bounds(bool) const { return rect_; }

bool RectGraphic::hitTest(Point local) const { return rect_.contains(local); }

void RectGraphic::paint(PaintContext& context) const {
  cairo_t* cr = context.cairo;
  setSourceColor(cr, color_, alpha_);
  cairo_rectangle(cr, rect_.x, rect_.y, rect_.width, rect_.height);
  cairo_fill(cr);
}

}  // namespace platform::render

namespace platform {

GraphicPtr makeRectGraphic(const Rect& rect, uint32_t color, double alpha) {
  return std::make_shared<render::RectGraphic>(rect, color, alpha);
}

}  // namespace platform

#pragma once
// A filled rectangle drawn from code. Platform-internal: the compositor recognises it to clip
// with rectangular masks directly.

#include <string>

#include "platform/display/graphic.h"

namespace platform::render {

class RectGraphic : public Graphic {
 public:
  RectGraphic(const Rect& rect, uint32_t color, double alpha);
  const Rect& rect() const { return rect_; }
  Rect bounds(bool withStrokes) const override;
  // The whole rectangle takes the pointer, even when its fill is transparent.
  bool hitTest(Point local) const override;
  void paint(PaintContext& context) const override;
  std::string cacheKey() const override { return key_; }

 private:
  Rect rect_;
  uint32_t color_;
  double alpha_;
  std::string key_;
};

}  // namespace platform::render

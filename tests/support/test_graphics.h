/*
 * Factory functions build named display objects for tests: a shape wrapping a circle or a box
 * graphic, or a bare sprite with no graphic given to it. Each graphic answers bounds and hit tests
 * straight from the numbers it was made with, so a test can work out the expected result by hand.
 */
#pragma once
// Graphics with exact geometry for tests of the display list; they paint nothing.

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/container.h"
#include "platform/display/shape.h"

namespace testing_support {

class CircleGraphic : public platform::Graphic {
 public:
  CircleGraphic(double cx, double cy, double r) : cx_(cx), cy_(cy), r_(r) {}
  // The flag is ignored, so both kinds of bounds are the same square around the circle.
  platform::Rect bounds(bool) const override { return {cx_ - r_, cy_ - r_, 2 * r_, 2 * r_}; }
  // The rim counts as a hit. With centre (10, 10) and radius 5, the bounds' corner (5, 5) is about
  // 7.07 away and misses, though (5, 10) hits.
  bool hitTest(platform::Point p) const override { return std::hypot(p.x - cx_, p.y - cy_) <= r_; }
  void paint(platform::PaintContext&) const override {}
  std::string cacheKey() const override { return "circle"; }

 private:
  double cx_, cy_, r_;
};

class BoxGraphic : public platform::Graphic {
 public:
  explicit BoxGraphic(platform::Rect r) : r_(r) {}
  platform::Rect bounds(bool) const override { return r_; }
  // Whether a point on the edge hits is decided by Rect::contains.
  bool hitTest(platform::Point p) const override { return r_.contains(p); }
  void paint(platform::PaintContext&) const override {}
  std::string cacheKey() const override { return "box"; }

 private:
  platform::Rect r_;
};

inline std::shared_ptr<platform::Shape> circle(double cx, double cy, double r, const std::string& name = "") {
  auto s = std::make_shared<platform::Shape>(std::make_shared<CircleGraphic>(cx, cy, r));
  s->setName(name);
  return s;
}

// The rectangle goes to the graphic, and the shape's own position is not set here.
inline std::shared_ptr<platform::Shape> box(platform::Rect r, const std::string& name = "") {
  auto s = std::make_shared<platform::Shape>(std::make_shared<BoxGraphic>(r));
  s->setName(name);
  return s;
}

inline std::shared_ptr<platform::Sprite> sprite(const std::string& name) {
  auto s = std::make_shared<platform::Sprite>();
  s->setName(name);
  return s;
}

}  // namespace testing_support

// A shape's box is read from its document's root element without parsing the whole document, and
// is the box librsvg gives; forms it does not read plainly are left to librsvg.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/graphics.h"

namespace {

std::string svg(const std::string& attributes) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect width=\"4\" height=\"4\"/></svg>";
}

TEST(SvgBounds, ComeFromTheViewBoxAndSizeAsLibrsvgReadsThem) {
  const struct {
    std::string attributes;
    platform::Rect box;
  } cases[] = {
      {"viewBox=\"-20 -20 40 40\"", {-20, -20, 40, 40}},
      {"viewBox=\"0,0,800,600\"", {0, 0, 800, 600}},
      {"width=\"80\" height=\"60\" viewBox=\"10 20 40 30\"", {20, 40, 80, 60}},  // scaled to its size
      {"width=\"80px\" height=\"60px\"", {0, 0, 80, 60}},
      {"width=\"80\" viewBox=\"0 0 40 30\"", {0, 0, 40, 30}},  // one size alone counts for nothing
      {"width=\"25.4mm\" height=\"25.4mm\"", {0, 0, 90, 90}},  // other units: librsvg reads them, at 90 dpi
  };
  for (const auto& c : cases) {
    const platform::Rect box = platform::makeSvgGraphic(svg(c.attributes), "test")->bounds(false);
    EXPECT_NEAR(box.x, c.box.x, 1e-5) << c.attributes;
    EXPECT_NEAR(box.y, c.box.y, 1e-5) << c.attributes;
    EXPECT_NEAR(box.width, c.box.width, 1e-5) << c.attributes;
    EXPECT_NEAR(box.height, c.box.height, 1e-5) << c.attributes;
  }
}

TEST(SvgBounds, ADocumentWithoutASizeIsRefusedAtOnce) {
  for (const char* attributes : {"", "viewBox=\"0 0 0 10\"", "width=\"0\" height=\"5\""})
    EXPECT_THROW(platform::makeSvgGraphic(svg(attributes), "test"), std::runtime_error) << attributes;
}

}  // namespace

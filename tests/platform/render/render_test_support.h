#pragma once
// Small builders and pixel checks shared by the render tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/render/color.h"
#include "platform/render/draw_to_bitmap.h"

namespace platform::testing {

inline std::shared_ptr<Shape> rectShape(const Rect& rect, uint32_t color, double alpha = 1) {
  auto shape = std::make_shared<Shape>();
  shape->fillRect(rect, color, alpha);
  return shape;
}

inline int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// Each channel within `tolerance` of the expected pixel.
inline ::testing::AssertionResult pixelNear(uint32_t actual, uint32_t expected, int tolerance = 1) {
  for (int shift : {24, 16, 8, 0})
    if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance) {
      char text[80];
      std::snprintf(text, sizeof text, "pixel %08X, expected %08X (within %d)", actual, expected, tolerance);
      return ::testing::AssertionFailure() << text;
    }
  return ::testing::AssertionSuccess();
}

// Straight colour `top` at `alpha` over opaque `bottom`, both 0xRRGGBB, as an opaque pixel.
inline uint32_t blendOver(uint32_t top, double alpha, uint32_t bottom) {
  uint32_t result = 0xFF000000;
  for (int shift : {16, 8, 0})
    result |= uint32_t(std::lround(channel(top, shift) * alpha + channel(bottom, shift) * (1 - alpha))) << shift;
  return result;
}

// The largest difference of any channel of any pixel; pictures of different sizes differ by 255.
inline int largestChannelDifference(const BitmapData& a, const BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 255;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift : {24, 16, 8, 0})
        largest = std::max(largest, std::abs(channel(a.pixel(x, y), shift) - channel(b.pixel(x, y), shift)));
  return largest;
}

// The display list drawn by Cairo alone at full vector quality, over a background (0xAARRGGBB).
inline BitmapData cairoPicture(const DisplayObject& root, int width, int height, const Matrix& stageToPixels = {},
                               uint32_t background = 0xFFFFFFFF) {
  BitmapData picture(width, height, render::premultiply(background));
  drawToBitmap(root, picture, stageToPixels);
  return picture;
}

}  // namespace platform::testing

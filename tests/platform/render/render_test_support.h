#pragma once
// Small builders and pixel checks shared by the render tests.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/render/color.h"
#include "platform/render/draw_to_bitmap.h"
#include "platform/render/offscreen_canvas.h"
#include "support/compose_path.h"

namespace platform::testing {

// A canvas whose compositor composes the classic way or today's.
inline std::unique_ptr<OffscreenCanvas> canvasComposing(bool classic, int width, int height) {
  testing_support::ComposePath path(classic);
  return std::make_unique<OffscreenCanvas>(width, height);
}

// The pixel lies in the rectangle.
inline bool inside(int x, int y, const SDL_Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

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

// How far any channel of any pixel lies outside the range that channel takes in the reference
// over the pixels within `reach` of it (a square): pictures that differ only by placement within
// that reach score low, while noise, holes and seams score high. Pixels nearer the border than
// `reach` are not compared. Pictures of different sizes score 255.
inline int largestDifferenceBeyondNeighbours(const BitmapData& actual, const BitmapData& reference, int reach = 1) {
  const int width = actual.width(), height = actual.height();
  if (width != reference.width() || height != reference.height()) return 255;
  const size_t size = size_t(width) * height;
  const uint32_t* drawn = actual.data();
  const uint32_t* expected = reference.data();
  std::vector<int> rowLow(size), rowHigh(size);
  int largest = 0;
  for (int shift : {24, 16, 8, 0}) {
    // The reference's range over each row's window, then over a column of those.
    for (int y = 0; y < height; ++y)
      for (int x = reach; x + reach < width; ++x) {
        const uint32_t* row = expected + size_t(y) * width;
        int low = 255, high = 0;
        for (int nx = x - reach; nx <= x + reach; ++nx) {
          int value = int((row[nx] >> shift) & 0xFF);
          low = value < low ? value : low, high = value > high ? value : high;
        }
        rowLow[size_t(y) * width + x] = low, rowHigh[size_t(y) * width + x] = high;
      }
    for (int y = reach; y + reach < height; ++y)
      for (int x = reach; x + reach < width; ++x) {
        int low = 255, high = 0;
        for (int ny = y - reach; ny <= y + reach; ++ny) {
          size_t at = size_t(ny) * width + x;
          low = rowLow[at] < low ? rowLow[at] : low, high = rowHigh[at] > high ? rowHigh[at] : high;
        }
        int value = int((drawn[size_t(y) * width + x] >> shift) & 0xFF);
        largest = std::max(largest, std::max(low - value, value - high));
      }
  }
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

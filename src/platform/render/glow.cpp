/*
 * Blurs a picture's alpha in a separate plane of bytes, then colours that plane and composites it
 * with the original pixels in place. Repeated box passes, along rows and then columns, spread the
 * alpha. The spread calculation and the blur share the same radius and pass count, so a caller can
 * learn beforehand how much room an outer glow needs; the picture itself is not enlarged here.
 */
#include "platform/render/glow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/color.h"

namespace platform::render {

namespace {

constexpr int MAX_PASSES = 15;
constexpr double MAX_RADIUS = 255;

int passesOf(const GlowFilter& filter) { return std::clamp(filter.quality, 1, MAX_PASSES); }

// A box of `blur` pixels spans the pixel and `radius` pixels on each side.
int radiusOf(double blur, double pixelsPerUnit) {
  double r = blur * pixelsPerUnit / 2;
  // A blur of 6 units at 2 pixels per unit gives radius 6, a box of 13 pixels. A value that is not
  // finite gives 0, no blur.
  return std::isfinite(r) ? int(std::lround(std::clamp(r, 0.0, MAX_RADIUS))) : 0;
}

// One box pass along a line of `count` values `step` apart; values past the ends repeat the
// end values, so a blur neither darkens nor brightens the picture's border.
void boxLine(unsigned char* line, int count, int step, int radius, std::vector<unsigned char>& scratch) {
  scratch.resize(size_t(count));
  // The sums read from this copy, since the loop below overwrites the line as it goes.
  for (int i = 0; i < count; ++i) scratch[size_t(i)] = line[ptrdiff_t(i) * step];
  auto at = [&](int i) { return unsigned(scratch[size_t(std::clamp(i, 0, count - 1))]); };
  const unsigned window = 2 * unsigned(radius) + 1;
  unsigned sum = 0;
  // The sum starts as the window around value 0 and then slides: one value enters and one leaves
  // per step, so the cost per value does not grow with the radius.
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    // Half the window is added to round to nearest: with radius 1, a lone 255 gives (255 + 1) / 3
    // = 85.
    line[ptrdiff_t(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
    sum += at(i + radius + 1);
    sum -= at(i - radius);
  }
}

void boxBlur(std::vector<unsigned char>& plane, int width, int height, int rx, int ry, int passes) {
  std::vector<unsigned char> scratch;
  for (int pass = 0; pass < passes; ++pass) {
    if (rx > 0)
      for (int y = 0; y < height; ++y) boxLine(plane.data() + ptrdiff_t(y) * width, width, 1, rx, scratch);
    if (ry > 0)
      for (int x = 0; x < width; ++x) boxLine(plane.data() + x, height, width, ry, scratch);
  }
}

// Every channel of a premultiplied pixel times factor / 255.
uint32_t scalePixel(uint32_t pixel, uint32_t factor) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) result |= scaleChannel((pixel >> shift) & 0xFF, factor) << shift;
  return result;
}

// Premultiplied `top` over `bottom`.
uint32_t sourceOver(uint32_t top, uint32_t bottom) {
  uint32_t under = scalePixel(bottom, 255 - (top >> 24));
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8)
    result |= std::min(((top >> shift) & 0xFF) + ((under >> shift) & 0xFF), 255u) << shift;
  return result;
}

}  // namespace

GlowSpread glowSpread(const GlowFilter& filter, double pixelsPerUnit) {
  if (filter.inner) return {};
  int passes = passesOf(filter);
  // Each pass reaches one radius further: radius 6 with 3 passes spreads 18 pixels.
  return {radiusOf(filter.blurX, pixelsPerUnit) * passes, radiusOf(filter.blurY, pixelsPerUnit) * passes};
}

void applyGlow(BitmapData& picture, const GlowFilter& filter, double pixelsPerUnit) {
  const size_t count = size_t(picture.width()) * picture.height();
  uint32_t* pixels = picture.data();
  std::vector<unsigned char> glow(count);
  for (size_t i = 0; i < count; ++i) {
    auto alpha = static_cast<unsigned char>(pixels[i] >> 24);
    // An inner glow comes in from the edge, so the transparency around the object is what gets
    // blurred.
    glow[i] = filter.inner ? static_cast<unsigned char>(255 - alpha) : alpha;
  }
  boxBlur(glow, picture.width(), picture.height(), radiusOf(filter.blurX, pixelsPerUnit),
          radiusOf(filter.blurY, pixelsPerUnit), passesOf(filter));
  const double gain = std::max(filter.strength, 0.0);
  const double opacity = std::clamp(filter.alpha, 0.0, 1.0);
  for (size_t i = 0; i < count; ++i) {
    uint32_t objectAlpha = pixels[i] >> 24;
    // Strength is clamped before opacity applies: a blurred 100 at strength 4 and alpha 0.5 gives
    // 255 * 0.5, not 200.
    double g = std::min(glow[i] * gain, 255.0) * opacity;
    if (filter.inner) g = g * objectAlpha / 255;
    uint32_t glowPixel = premultiply((uint32_t(std::lround(g)) << 24) | (filter.color & 0xFFFFFF));
    uint32_t object = pixels[i];
    // With knockout, an outer glow is erased where the object is opaque; an inner one has already
    // been limited to the object's alpha.
    if (filter.inner)
      pixels[i] = filter.knockout ? glowPixel : sourceOver(glowPixel, object);
    else
      pixels[i] = filter.knockout ? scalePixel(glowPixel, 255 - objectAlpha) : sourceOver(object, glowPixel);
  }
}

}  // namespace platform::render

// Rasters stretched, mirrored and turned straight into pixel memory: each pixel whose centre falls
// on the texture takes the texels round it mixed bilinearly, as a plain reference in real numbers
// does; in the game's pictures that gives what the renderer draws, without its textures.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/render/pixel_spans.h"
#include "platform/render/surface_blitter.h"
#include "render_test_support.h"

namespace platform {
namespace {

using render::PixelSpans;
using render::SurfaceBlitter;

constexpr int SOURCE_WIDTH = 12, SOURCE_HEIGHT = 7;
constexpr int TARGET_WIDTH = 40, TARGET_HEIGHT = 32;

// Art with transparent margins, soft edges, a hole, an empty row and colours that change from
// texel to texel.
BitmapData sourcePicture() {
  BitmapData picture(SOURCE_WIDTH, SOURCE_HEIGHT);
  for (int y = 0; y < SOURCE_HEIGHT; ++y)
    for (int x = 0; x < SOURCE_WIDTH; ++x) {
      uint32_t alpha = 0;
      if (y != 4 && x >= 1 && x < 10) alpha = (x < 3 || x > 7 || (x == 5 && y == 2)) ? uint32_t(50 + 60 * (x % 3)) : 255;
      const uint32_t colour = uint32_t(40 + 17 * x) << 16 | uint32_t(220 - 25 * y) << 8 | uint32_t(90 + 13 * (x + y));
      picture.setPixel(x, y, render::premultiply(alpha << 24 | colour));
    }
  return picture;
}

BitmapData targetPicture() {
  BitmapData picture(TARGET_WIDTH, TARGET_HEIGHT);
  for (int y = 0; y < TARGET_HEIGHT; ++y)
    for (int x = 0; x < TARGET_WIDTH; ++x)
      picture.setPixel(x, y, 0xFF000000u | uint32_t(6 * x) << 16 | uint32_t(250 - 7 * y) << 8 | uint32_t(3 * x + 2 * y));
  return picture;
}

// Scaled, then turned clockwise, then moved.
Matrix placed(double x, double y, double degrees, double scaleX = 1, double scaleY = 1) {
  const double radians = degrees * std::numbers::pi / 180, cos = std::cos(radians), sin = std::sin(radians);
  return {scaleX * cos, scaleX * sin, -scaleY * sin, scaleY * cos, x, y};
}

// Texel (x, y) as one channel, transparent beyond the texture.
double texel(const BitmapData& source, int x, int y, int shift) {
  if (x < 0 || y < 0 || x >= source.width() || y >= source.height()) return 0;
  return testing::channel(source.pixel(x, y), shift);
}

// The pixel a straightforward resampler makes: the pixel's centre mapped back to the texture,
// the four texels round it mixed by distance, faded and put over the target in real numbers.
uint32_t referencePixel(const BitmapData& source, const Matrix& toTexels, int x, int y, int alpha, uint32_t target) {
  const Point at = toTexels.apply({x + 0.5, y + 0.5});
  if (at.x < 0 || at.y < 0 || at.x >= source.width() || at.y >= source.height()) return target;
  const double u = at.x - 0.5, v = at.y - 0.5;
  const int left = int(std::floor(u)), top = int(std::floor(v));
  const double across = u - left, down = v - top, fade = alpha / 255.0;
  double sample[4];
  for (int shift : {24, 16, 8, 0}) {
    auto row = [&](int y) {
      return texel(source, left, y, shift) * (1 - across) + texel(source, left + 1, y, shift) * across;
    };
    sample[shift / 8] = (row(top) * (1 - down) + row(top + 1) * down) * fade;
  }
  const double cover = sample[3] / 255;
  uint32_t result = 0;
  for (int shift : {24, 16, 8, 0})
    result |= uint32_t(std::lround(sample[shift / 8] + testing::channel(target, shift) * (1 - cover))) << shift;
  return result;
}

struct Case {
  std::string name;
  Matrix toTarget;
  SDL_Rect area;
  int alpha;
};

const std::vector<Case>& cases() {
  const SDL_Rect whole{0, 0, TARGET_WIDTH, TARGET_HEIGHT};
  static const std::vector<Case> all{
      {"scaled up", placed(3.3, 2.6, 0, 2.5, 3.2), whole, 255},
      {"scaled down", placed(5.2, 4.7, 0, 0.6, 0.45), whole, 255},
      {"stretched unevenly", placed(1.4, 6.2, 0, 3.1, 1.3), whole, 255},
      {"mirrored across", placed(37.3, 3.4, 0, -2.2, 1.7), whole, 255},
      {"mirrored upside down", placed(4.6, 28.1, 0, 1.8, -2.9), whole, 255},
      {"pixel for pixel, mirrored", placed(20, 5, 0, -1, 1), whole, 255},
      {"faded", placed(3.3, 2.6, 0, 2.5, 3.2), whole, 120},
      {"nearly gone", placed(2.1, 1.2, 0, 1.5, 1.5), whole, 4},
      {"clipped", placed(3.3, 2.6, 0, 2.5, 3.2), {9, 5, 11, 8}, 255},
      {"clipped and faded", placed(5.2, 4.7, 0, 2.1, 2.1), {0, 12, 17, 30}, 200},
      {"over the right and bottom edges", placed(31.4, 25.3, 0, 2.3, 2.2), whole, 255},
      {"over the left and top edges", placed(-9.6, -7.3, 0, 2.3, 2.2), {-20, -20, 100, 100}, 255},
      {"a quarter turn", placed(30.3, 4.2, 90, 2, 2.5), whole, 255},
      {"turned 30 degrees", placed(14.2, 1.3, 30, 2.1, 2.4), whole, 255},
      {"mirrored, turned -50 degrees and faded", placed(12.3, 17.6, -50, -1.9, 2.2), whole, 170},
      {"turned 200 degrees over the edges", placed(8.1, 9.7, 200, 2.6, 2.6), {3, 2, 30, 25}, 255},
      {"wholly outside", placed(45.5, 2.5, 0, 2, 2), whole, 255},
      {"empty area", placed(3.3, 2.6, 0, 2.5, 3.2), {4, 4, 0, 9}, 255},
  };
  return all;
}


// Texel weights in 256ths, rounded down at each of the three mixes.
constexpr int SAMPLING_ERROR = 3;

TEST(MappedBlitTest, ResamplesLikeTheReferenceOnlyWherePixelCentresFallOnTheTextureInTheArea) {
  const BitmapData source = sourcePicture();
  const PixelSpans spans{BitmapData(source)};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const BitmapData before = targetPicture();
    BitmapData target = before;
    SurfaceBlitter(target).drawMapped(spans, c.toTarget, c.area, uint8_t(c.alpha));
    const Matrix toTexels = c.toTarget.inverted();
    for (int y = 0; y < TARGET_HEIGHT; ++y)
      for (int x = 0; x < TARGET_WIDTH; ++x) {
        const bool shown = testing::inside(x, y, c.area);
        const uint32_t expected = shown ? referencePixel(source, toTexels, x, y, c.alpha, before.pixel(x, y))
                                        : before.pixel(x, y);
        ASSERT_TRUE(testing::pixelNear(target.pixel(x, y), expected, shown ? SAMPLING_ERROR : 0))
            << "at " << x << "," << y;
      }
  }
}

TEST(MappedBlitTest, PixelForPixelItCopiesTheTexelsExactly) {
  const BitmapData source = sourcePicture();
  const PixelSpans spans{BitmapData(source)};
  BitmapData mapped = targetPicture(), copied = targetPicture();
  const SDL_Rect whole{0, 0, TARGET_WIDTH, TARGET_HEIGHT};
  SurfaceBlitter(mapped).drawMapped(spans, placed(7, 9, 0), whole, 255);
  SurfaceBlitter(copied).draw(spans, {7, 9}, whole, 255);
  EXPECT_EQ(testing::largestChannelDifference(mapped, copied), 0);
}

TEST(MappedBlitTest, DrawsNothingThroughATransformThatFlattensTheTexture) {
  const PixelSpans spans(sourcePicture());
  BitmapData target = targetPicture();
  for (const Matrix& flat : {Matrix{0, 0, 0, 2, 5, 5}, Matrix{2, 4, 1, 2, 5, 5}, Matrix{NAN, 0, 0, 1, 0, 0}})
    SurfaceBlitter(target).drawMapped(spans, flat, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 255);
  EXPECT_EQ(testing::largestChannelDifference(target, targetPicture()), 0);
}

// Art growing and turning from one frame to the next: each frame stretches or turns the raster
// made at the last size it rested at.
struct AnimatedScene {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<DisplayObject> pulsing, spinning, mirrored;

  AnimatedScene() {
    root->addChild(testing::rectShape({0, 0, 240, 180}, 0x3060C0));
    pulsing = testing::rectShape({-20, -15, 40, 30}, 0xF2C45A, 0.9);
    pulsing->setPosition({60, 50});
    root->addChild(pulsing);
    spinning = testing::rectShape({-15, -10, 30, 20}, 0xE8739E);
    spinning->setPosition({170, 60});
    root->addChild(spinning);
    mirrored = testing::rectShape({0, 0, 50, 25}, 0xBDE6D4, 0.8);
    mirrored->setPosition({150, 120});
    mirrored->setScaleX(-1);
    root->addChild(mirrored);
  }

  void step(int frame) {
    pulsing->setScaleX(1 + 0.07 * frame), pulsing->setScaleY(1 + 0.05 * frame);
    spinning->setRotation(9 * frame);
    mirrored->setAlpha(1 - 0.1 * frame);
  }
};

TEST(MappedBlitTest, AnimatedArtLooksAsCairoDrawsItAndNeedsNoTexture) {
  AnimatedScene scene;
  auto direct = testing::canvasComposing(false, 240, 180);
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    scene.step(frame);
    direct->render(*scene.root, {}, 0xFFFFFFFF);
    // After the first frame the rasters made there are resampled, not made again.
    if (frame > 0) {
      EXPECT_EQ(direct->compositor().rasterBytesLastDraw(), 0u);
    }
    const BitmapData cairo = testing::cairoPicture(*scene.root, 240, 180);
    EXPECT_LE(testing::largestDifferenceBeyondNeighbours(direct->pixels(), cairo, 1), 4);
  }
  EXPECT_EQ(direct->compositor().texturesMade(), 0u);
}

TEST(MappedBlitTest, TheClassicPathLeavesEveryQuadToTheRenderer) {
  AnimatedScene scene;
  auto classic = testing::canvasComposing(true, 240, 180);
  for (int frame = 0; frame < 2; ++frame) {
    scene.step(frame);
    classic->render(*scene.root, {}, 0xFFFFFFFF);
  }
  EXPECT_GE(classic->compositor().texturesMade(), 4u);
}

}  // namespace
}  // namespace platform

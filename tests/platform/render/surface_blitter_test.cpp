// Plain copies drawn straight into pixel memory: the premultiplied source-over blend, faded or
// not, cut to the area and the target, matches a plain reference blend and SDL's own blitter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/handles.h"
#include "platform/render/pixel_spans.h"
#include "platform/render/surface_blitter.h"
#include "render_test_support.h"

namespace platform {
namespace {

using render::PixelSpans;
using render::SurfaceBlitter;

constexpr int SOURCE_WIDTH = 20, SOURCE_HEIGHT = 5;
constexpr int TARGET_WIDTH = 24, TARGET_HEIGHT = 9;

// Rows of art as the game's rasters hold it: transparent margins, soft edges, an opaque middle,
// a hole, an all-transparent row and an all-opaque one.
BitmapData sourcePicture() {
  BitmapData picture(SOURCE_WIDTH, SOURCE_HEIGHT);
  for (int y = 0; y < SOURCE_HEIGHT; ++y)
    for (int x = 0; x < SOURCE_WIDTH; ++x) {
      uint32_t alpha = 0;
      if (y == 1) alpha = 255;
      else if (y != 3 && x >= 2 && x < 17) alpha = (x < 5 || x > 13 || x == 9) ? uint32_t(40 + 50 * (x % 4)) : 255;
      uint32_t colour = 0x000000u | uint32_t(30 + 11 * x) << 16 | uint32_t(200 - 9 * x) << 8 | uint32_t(60 + 40 * y);
      picture.setPixel(x, y, render::premultiply(alpha << 24 | colour));
    }
  return picture;
}

// Opaque colours that change from pixel to pixel.
BitmapData targetPicture() {
  BitmapData picture(TARGET_WIDTH, TARGET_HEIGHT);
  for (int y = 0; y < TARGET_HEIGHT; ++y)
    for (int x = 0; x < TARGET_WIDTH; ++x)
      picture.setPixel(x, y, 0xFF000000u | uint32_t(10 * x) << 16 | uint32_t(255 - 20 * y) << 8 | uint32_t(7 * x + y));
  return picture;
}

// Premultiplied `source` faded by `alpha` / 255 over `target`, channel by channel in real numbers.
uint32_t referenceOver(uint32_t source, uint32_t target, int alpha) {
  double fade = alpha / 255.0, cover = testing::channel(source, 24) / 255.0 * fade;
  uint32_t result = 0;
  for (int shift : {24, 16, 8, 0})
    result |= uint32_t(std::lround(testing::channel(source, shift) * fade + testing::channel(target, shift) * (1 - cover)))
              << shift;
  return result;
}

struct Case {
  std::string name;
  SDL_Point at;
  SDL_Rect area;
  int alpha;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"inside", {2, 2}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 255},
      {"faded", {2, 2}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 128},
      {"nearly gone", {1, 3}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 3},
      {"clipped", {2, 2}, {6, 3, 7, 2}, 255},
      {"clipped and faded", {2, 2}, {0, 4, 9, 5}, 200},
      {"over the right and bottom edges", {TARGET_WIDTH - 7, TARGET_HEIGHT - 2}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 255},
      {"at negative positions", {-9, -2}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 255},
      {"area beyond the target", {-3, 5}, {-10, -10, 100, 100}, 90},
      {"wholly outside", {TARGET_WIDTH, 0}, {0, 0, TARGET_WIDTH, TARGET_HEIGHT}, 255},
      {"empty area", {2, 2}, {5, 5, 0, 3}, 255},
  };
  return all;
}


TEST(PixelSpansTest, EachRowKnowsWhereItsArtAndItsLongestOpaqueRunLie) {
  PixelSpans spans(sourcePicture());
  struct Expected {
    int first, end, opaqueFirst, opaqueEnd;
  };
  // Row 0: soft edges 2-4 and 14-16, opaque 5-8 and 10-13 (the hole at 9): the first of the two
  // longest runs. Row 1: all opaque.
  const Expected rows[SOURCE_HEIGHT] = {{2, 17, 5, 9}, {0, 20, 0, 20}, {2, 17, 5, 9}, {}, {2, 17, 5, 9}};
  for (int y = 0; y < SOURCE_HEIGHT; ++y) {
    const PixelSpans::Row& row = spans.span(y);
    if (y == 3) {
      EXPECT_EQ(row.first, row.end) << "a row without art";
      continue;
    }
    EXPECT_EQ(row.first, rows[y].first) << "row " << y;
    EXPECT_EQ(row.end, rows[y].end) << "row " << y;
    EXPECT_EQ(row.opaqueFirst, rows[y].opaqueFirst) << "row " << y;
    EXPECT_EQ(row.opaqueEnd, rows[y].opaqueEnd) << "row " << y;
  }
}

TEST(SurfaceBlitterTest, BlendsLikeTheReferenceOnlyWhereTheSourceMeetsTheArea) {
  const BitmapData source = sourcePicture();
  const PixelSpans spans{BitmapData(source)};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const BitmapData before = targetPicture();
    BitmapData target = before;
    SurfaceBlitter(target).draw(spans, c.at, c.area, uint8_t(c.alpha));
    for (int y = 0; y < TARGET_HEIGHT; ++y)
      for (int x = 0; x < TARGET_WIDTH; ++x) {
        const int sx = x - c.at.x, sy = y - c.at.y;
        const bool covered = testing::inside(x, y, c.area) && testing::inside(sx, sy, {0, 0, SOURCE_WIDTH, SOURCE_HEIGHT});
        const uint32_t expected = covered ? referenceOver(source.pixel(sx, sy), before.pixel(x, y), c.alpha)
                                          : before.pixel(x, y);
        ASSERT_TRUE(testing::pixelNear(target.pixel(x, y), expected, covered ? 1 : 0)) << "at " << x << "," << y;
      }
  }
}

// SDL's own blit of the same picture, given with straight alpha as the software renderer's
// textures are, onto a surface of `format`.
render::SdlSurfacePtr sdlBlit(const Case& c, Uint32 format) {
  BitmapData straight = sourcePicture();
  for (int y = 0; y < SOURCE_HEIGHT; ++y)
    for (int x = 0; x < SOURCE_WIDTH; ++x) straight.setPixel(x, y, render::unpremultiply(straight.pixel(x, y)));
  render::SdlSurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), SOURCE_WIDTH, SOURCE_HEIGHT, 32,
                                                                   SOURCE_WIDTH * 4, SDL_PIXELFORMAT_ARGB8888));
  render::SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, TARGET_WIDTH, TARGET_HEIGHT, 32, format));
  if (!source || !target) return nullptr;
  SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(source.get(), Uint8(c.alpha));
  BitmapData fill = targetPicture();
  for (int y = 0; y < TARGET_HEIGHT; ++y)
    std::memcpy(static_cast<char*>(target->pixels) + y * target->pitch, fill.data() + y * TARGET_WIDTH, TARGET_WIDTH * 4);
  SDL_SetClipRect(target.get(), &c.area);
  SDL_Rect place{c.at.x, c.at.y, SOURCE_WIDTH, SOURCE_HEIGHT};
  if (SDL_BlitSurface(source.get(), nullptr, target.get(), &place) != 0) return nullptr;
  return target;
}

// SDL's blitter divides by 256 where an exact blend divides by 255, and takes its texels with
// straight alpha: it lands up to this far from the exact blend.
constexpr int SDL_BLEND_ERROR = 3;

TEST(SurfaceBlitterTest, DrawsOnSurfacesAsSdlBlitsWithinItsRounding) {
  const PixelSpans spans(sourcePicture());
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)})
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name + " on " + SDL_GetPixelFormatName(format));
      render::SdlSurfacePtr expected = sdlBlit(c, format);
      ASSERT_TRUE(expected) << SDL_GetError();
      render::SdlSurfacePtr actual(SDL_CreateRGBSurfaceWithFormat(0, TARGET_WIDTH, TARGET_HEIGHT, 32, format));
      ASSERT_TRUE(actual && SurfaceBlitter::canDrawOn(*actual)) << SDL_GetError();
      BitmapData fill = targetPicture();
      for (int y = 0; y < TARGET_HEIGHT; ++y)
        std::memcpy(static_cast<char*>(actual->pixels) + y * actual->pitch, fill.data() + y * TARGET_WIDTH,
                    TARGET_WIDTH * 4);
      SurfaceBlitter(*actual).draw(spans, c.at, c.area, uint8_t(c.alpha));
      for (int y = 0; y < TARGET_HEIGHT; ++y)
        for (int x = 0; x < TARGET_WIDTH; ++x) {
          auto pixel = [&](const SDL_Surface& s) {
            return 0xFF000000u | static_cast<const uint32_t*>(s.pixels)[y * s.pitch / 4 + x];
          };
          ASSERT_TRUE(testing::pixelNear(pixel(*actual), pixel(*expected), SDL_BLEND_ERROR)) << "at " << x << "," << y;
        }
    }
}

TEST(SurfaceBlitterTest, LeavesSurfacesItCannotDrawOnToSdl) {
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGB565), Uint32(SDL_PIXELFORMAT_ABGR8888), Uint32(SDL_PIXELFORMAT_RGB24)}) {
    render::SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format));
    ASSERT_TRUE(surface) << SDL_GetError();
    EXPECT_FALSE(SurfaceBlitter::canDrawOn(*surface)) << SDL_GetPixelFormatName(format);
  }
}

}  // namespace
}  // namespace platform

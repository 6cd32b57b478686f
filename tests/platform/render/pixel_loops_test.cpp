// Every version of the pixel loops this CPU runs, on runs of every length round the lane width
// and at every alignment: the same pixels as the exact integer formulas on art, the same bits as
// the portable version on any bytes at all, and the same pictures through the blitter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/render/pixel_loops.h"
#include "platform/render/pixel_spans.h"
#include "platform/render/surface_blitter.h"

namespace platform {
namespace render {

// Versions show by name in the tests' names and messages.
void PrintTo(const PixelLoops* loops, std::ostream* out) { *out << loops->name; }

}  // namespace render

namespace {

using render::PixelLoops;

// Run lengths either side of one, two and three lanes, and none.
constexpr int LENGTHS[] = {0, 1, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 45};
// Pixels the runs start past an aligned address.
constexpr int OFFSETS[] = {0, 1, 3};
constexpr int FADES[] = {1, 77, 128, 254, 255};

// Pixels made up from a fixed seed, so that every run checks the same ones.
class MadeUpPixels {
 public:
  uint32_t number(uint32_t below) { return uint32_t(generator_()) % below; }
  uint32_t anyBytes() { return uint32_t(generator_()); }

  // Premultiplied art: transparent and opaque often, soft otherwise.
  uint32_t premultiplied() {
    const uint32_t kind = number(4);
    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : number(256);
    uint32_t pixel = alpha << 24;
    for (int shift : {16, 8, 0}) pixel |= number(alpha + 1) << shift;
    return pixel;
  }

  std::vector<uint32_t> anyBytes(int count) { return made(count, &MadeUpPixels::anyBytes); }
  std::vector<uint32_t> premultiplied(int count) { return made(count, &MadeUpPixels::premultiplied); }

  // Art in the lanes the loops treat as wholes, counted from the run's first pixel: in turn no
  // art, all opaque and soft, with the pixels after the last whole lane soft.
  std::vector<uint32_t> artOfLanes(int count) {
    std::vector<uint32_t> pixels = premultiplied(count);
    for (int i = 0; i + PixelLoops::LANES <= count; ++i) {
      const int lane = i / PixelLoops::LANES;
      if (lane % 3 == 0) pixels[size_t(i)] = 0;
      if (lane % 3 == 1) pixels[size_t(i)] |= 0xFF000000;
    }
    return pixels;
  }

 private:
  std::vector<uint32_t> made(int count, uint32_t (MadeUpPixels::*pixel)()) {
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (uint32_t& p : pixels) p = (this->*pixel)();
    return pixels;
  }

  std::mt19937 generator_{20};
};

int channelOf(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// Each channel times `factor` / 255, rounded to nearest (never a tie: 255 is odd).
uint32_t scaledExactly(uint32_t pixel, int factor) {
  uint32_t result = 0;
  for (int shift : {24, 16, 8, 0}) result |= uint32_t((channelOf(pixel, shift) * factor * 2 + 255) / 510) << shift;
  return result;
}

uint32_t overExactly(uint32_t source, uint32_t target, int fade) {
  const uint32_t faded = scaledExactly(source, fade);
  return faded + scaledExactly(target, 255 - channelOf(faded, 24));
}

uint32_t mixedExactly(uint32_t first, uint32_t second, int weight) {
  uint32_t result = 0;
  for (int shift : {24, 16, 8, 0})
    result |= uint32_t((channelOf(first, shift) * (256 - weight) + channelOf(second, shift) * weight) / 256) << shift;
  return result;
}

// `count` pixels at `offset` into a buffer, with guards either side that no loop may touch.
struct Guarded {
  static constexpr uint32_t GUARD = 0xDEADBEEF;
  Guarded(const std::vector<uint32_t>& pixels, int offset)
      : offset(offset), buffer(size_t(offset) + pixels.size() + 9, GUARD) {
    std::copy(pixels.begin(), pixels.end(), buffer.begin() + offset);
  }
  uint32_t* data() { return buffer.data() + offset; }
  int offset;
  std::vector<uint32_t> buffer;
};

class PixelLoopsTest : public ::testing::TestWithParam<const PixelLoops*> {
 protected:
  void SetUp() override {
    if (!GetParam()->runsHere()) GTEST_SKIP() << "this CPU does not run the " << GetParam()->name << " loops";
  }
  const PixelLoops& loops() const { return *GetParam(); }
};

// Source-over of `source` onto `target` through the version, faded by `fade` (255: the unfaded loop).
Guarded blendedBy(const PixelLoops& loops, const std::vector<uint32_t>& source, const std::vector<uint32_t>& target,
              int offset, int fade) {
  Guarded out(target, offset);
  const Guarded in(source, offset);
  const int count = int(source.size());
  if (fade == 255) loops.over(out.data(), in.buffer.data() + offset, count);
  else loops.overFaded(out.data(), in.buffer.data() + offset, count, uint32_t(fade));
  return out;
}

TEST_P(PixelLoopsTest, BlendsArtExactlyAndAnyBytesAsThePortableLoopDoes) {
  MadeUpPixels made;
  for (int count : LENGTHS)
    for (int offset : OFFSETS)
      for (int fade : FADES) {
        SCOPED_TRACE("count " + std::to_string(count) + ", offset " + std::to_string(offset) + ", fade " +
                     std::to_string(fade));
        const std::vector<uint32_t> art = made.artOfLanes(count), below = made.premultiplied(count);
        const Guarded drawn = blendedBy(loops(), art, below, offset, fade);
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(drawn.buffer[size_t(offset + i)], overExactly(art[size_t(i)], below[size_t(i)], fade)) << i;
        // Bytes that are no premultiplied art (colour above alpha, colour with no alpha): the
        // sums carry across channels and empty lanes are skipped, as in the portable loop.
        const std::vector<uint32_t> bytes = made.anyBytes(count), under = made.anyBytes(count);
        std::vector<uint32_t> holed = bytes;
        for (size_t i = 0; i < holed.size() && i < PixelLoops::LANES; ++i) holed[i] &= 0x00FFFFFF;
        for (const std::vector<uint32_t>* source : {&bytes, static_cast<const std::vector<uint32_t>*>(&holed)})
          EXPECT_EQ(blendedBy(loops(), *source, under, offset, fade).buffer,
                    blendedBy(PixelLoops::portable(), *source, under, offset, fade).buffer);
      }
}

TEST_P(PixelLoopsTest, MixesEvenlyAndAcrossExactly) {
  constexpr int LINE = 37;
  MadeUpPixels made;
  for (int count : LENGTHS)
    for (int offset : OFFSETS)
      for (int weight : {0, 1, 128, 200, 255}) {
        SCOPED_TRACE("count " + std::to_string(count) + ", offset " + std::to_string(offset) + ", weight " +
                     std::to_string(weight));
        const std::vector<uint32_t> first = made.anyBytes(count), second = made.anyBytes(count);
        Guarded even(std::vector<uint32_t>(static_cast<size_t>(count)), offset);
        loops().mixEvenly(even.data(), Guarded(first, offset).data(), Guarded(second, offset).data(), count,
                          uint32_t(weight));
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(even.data()[i], mixedExactly(first[size_t(i)], second[size_t(i)], weight)) << "evenly, " << i;
        EXPECT_EQ(even.buffer[size_t(offset + count)], Guarded::GUARD);

        // A row with a transparent texel before and after it (and more that may be read past
        // it), pixels taking their texels scattered, stretched from the left end, mirrored to
        // the left end, stretched to the right end, shrunk (cut at the right end) or shrunk more
        // and mirrored.
        std::vector<uint32_t> row = made.anyBytes(LINE + 2 + PixelLoops::READ_PAST);
        row[0] = row[LINE + 1] = 0;
        const auto scattered = [&](int i) { return i == 0 ? -1 : i == 1 ? LINE - 1 : int(made.number(LINE + 1)) - 1; };
        const std::function<int(int)> patterns[] = {
            scattered,
            [](int i) { return i * 5 / 8 - 1; },
            [&](int i) { return (count - 1 - i) * 5 / 8 - 1; },
            [&](int i) { return LINE - 1 - (count - 1 - i) * 3 / 4; },
            [](int i) { return std::min(i * 13 / 8 - 1, LINE - 1); },
            [](int i) { return std::max(LINE - 1 - i * 5 / 2, -1); },
        };
        for (const std::function<int(int)>& texelOf : patterns) {
          std::vector<int> texels(static_cast<size_t>(count));
          std::vector<uint8_t> weights(static_cast<size_t>(count));
          for (int i = 0; i < count; ++i) {
            texels[size_t(i)] = texelOf(i);
            ASSERT_TRUE(texels[size_t(i)] >= -1 && texels[size_t(i)] < LINE) << "texel " << texels[size_t(i)];
            weights[size_t(i)] = uint8_t(i == 2 ? weight : made.number(256));
          }
          Guarded across(std::vector<uint32_t>(static_cast<size_t>(count)), offset);
          loops().mixAcross(across.data(), row.data() + 1, texels.data(), weights.data(), count);
          for (int i = 0; i < count; ++i) {
            const size_t at = size_t(texels[size_t(i)] + 1);
            ASSERT_EQ(across.data()[i], mixedExactly(row[at], row[at + 1], weights[size_t(i)])) << "across, " << i;
          }
          EXPECT_EQ(across.buffer[size_t(offset + count)], Guarded::GUARD);
        }
      }
}

TEST_P(PixelLoopsTest, MixesTheFourTexelsRoundEachPositionOfATurnedWalkExactly) {
  constexpr int WIDTH = 13, HEIGHT = 9;
  MadeUpPixels made;
  const std::vector<uint32_t> texture = made.anyBytes(WIDTH * HEIGHT);
  const auto texel = [&](int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT ? texture[size_t(y * WIDTH + x)] : 0u;
  };
  const double ONE = double(int64_t(1) << PixelLoops::FRACTION_BITS);
  const auto fixed = [&](double texels) { return int64_t(std::llround(texels * ONE)); };
  struct Walk {
    std::string name;
    double u, v, stepU, stepV;
  };
  const Walk walks[] = {
      {"wholly on the texture", 1.2, 1.3, 0.21, 0.13},
      {"turned, in from the left", -2.3, 1.1, 0.87, 0.5},
      {"steep and mirrored, in from the top", 5.5, -3.2, -0.3, 0.95},
      {"along the bottom edge", 0.2, HEIGHT - 1.5, 0.7, 0.01},
      {"from just before the corner", -0.9, -0.9, 0.13, 0.11},
      {"out through the right", WIDTH - 3.4, 2.7, 0.41, -0.07},
      {"wholly beside the texture", -10, -10, 0.1, 0},
  };
  for (const Walk& walk : walks)
    for (int count : LENGTHS) {
      SCOPED_TRACE(walk.name + ", " + std::to_string(count) + " pixels");
      Guarded out(std::vector<uint32_t>(static_cast<size_t>(count)), 0);
      const int64_t u = fixed(walk.u), v = fixed(walk.v), stepU = fixed(walk.stepU), stepV = fixed(walk.stepV);
      loops().mixAround(out.data(), texture.data(), WIDTH, HEIGHT, u, v, stepU, stepV, count);
      for (int i = 0; i < count; ++i) {
        const int64_t atU = u + i * stepU, atV = v + i * stepV;
        const int64_t x = atU >> PixelLoops::FRACTION_BITS, y = atV >> PixelLoops::FRACTION_BITS;
        const int across = int(atU >> (PixelLoops::FRACTION_BITS - 8)) & 0xFF;
        const int down = int(atV >> (PixelLoops::FRACTION_BITS - 8)) & 0xFF;
        const uint32_t expected = mixedExactly(mixedExactly(texel(x, y), texel(x + 1, y), across),
                                               mixedExactly(texel(x, y + 1), texel(x + 1, y + 1), across), down);
        ASSERT_EQ(out.data()[i], expected) << i;
      }
      EXPECT_EQ(out.buffer[size_t(count)], Guarded::GUARD);
    }
}

// Art with margins, soft edges, holes and opaque runs, and a target of changing colours.
BitmapData pictureOf(int width, int height, bool art) {
  MadeUpPixels made;
  BitmapData picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool margin = x < 3 || x >= width - 2 || y == 4;
      const uint32_t pixel = art && margin ? 0 : made.premultiplied();
      picture.setPixel(x, y, art ? pixel : pixel | 0xFF000000);
    }
  return picture;
}

TEST_P(PixelLoopsTest, TheBlitterDrawsTheSamePicturesAsWithThePortableLoops) {
  const render::PixelSpans spans(pictureOf(29, 11, true));
  const BitmapData before = pictureOf(64, 40, false);
  const double turn = std::numbers::pi / 7;
  struct Case {
    std::string name;
    Matrix toTarget;
    bool plain;  // drawn pixel for pixel at the matrix's offset
    int alpha;
  };
  const std::vector<Case> cases{
      {"pixel for pixel", {1, 0, 0, 1, 5, 3}, true, 255},
      {"pixel for pixel, faded", {1, 0, 0, 1, -4, 30}, true, 90},
      {"stretched", {1.7, 0, 0, 2.3, 2.4, 1.2}, false, 255},
      {"shrunk and faded", {0.62, 0, 0, 0.7, 20.3, 9.1}, false, 140},
      {"mirrored", {-1.9, 0, 0, 1.4, 60.2, -3.3}, false, 255},
      {"turned", {1.5 * std::cos(turn), 1.5 * std::sin(turn), -2 * std::sin(turn), 2 * std::cos(turn), 30.5, -2.5},
       false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapData drawn = before, expected = before;
    const SDL_Rect area{1, 2, 60, 37};
    for (auto [picture, version] : {std::pair{&drawn, &loops()}, std::pair{&expected, &PixelLoops::portable()}}) {
      render::SurfaceBlitter blitter(*picture, *version);
      if (c.plain) blitter.draw(spans, {int(c.toTarget.tx), int(c.toTarget.ty)}, area, uint8_t(c.alpha));
      else blitter.drawMapped(spans, c.toTarget, area, uint8_t(c.alpha));
    }
    EXPECT_NE(std::vector(drawn.data(), drawn.data() + 64 * 40), std::vector(before.data(), before.data() + 64 * 40));
    EXPECT_EQ(std::vector(drawn.data(), drawn.data() + 64 * 40),
              std::vector(expected.data(), expected.data() + 64 * 40));
  }
}

std::string versionName(const ::testing::TestParamInfo<const PixelLoops*>& info) { return info.param->name; }

INSTANTIATE_TEST_SUITE_P(EveryVersion, PixelLoopsTest, ::testing::ValuesIn(PixelLoops::versions().begin(),
                                                                           PixelLoops::versions().end()),
                         versionName);

}  // namespace
}  // namespace platform

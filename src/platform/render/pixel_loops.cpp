/*
 * Blends and resamples runs of premultiplied pixels with plain integer arithmetic, and picks which
 * build of these loops the program gets. The run functions fill one table, PORTABLE; `versions`
 * lists it ahead of the AVX2 table where there is one, and `fastest` searches that list from its
 * end for a table whose `runsHere` says yes. The lane size, the skipped and copied lanes and the
 * rounding must stay in step with the AVX2 loops, or the same picture would differ between CPUs.
 */
#include "platform/render/pixel_loops.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::render {

namespace {

constexpr int LANES = PixelLoops::LANES;

// Every channel of a pixel times `factor` / 255, rounded; two channels at a time.
inline uint32_t scaled(uint32_t pixel, uint32_t factor) {
  // Each channel gets 16 bits to itself: 255 * 255 + 128 is 65153, so no product carries into its
  // neighbour. The 128 is the half that rounds.
  uint32_t redBlue = (pixel & 0x00FF00FF) * factor + 0x00800080;
  // Adding the high byte back turns a division by 256 into one by 255: for 255 * 255, 65153 + 254
  // = 65407 gives 255, where a bare shift would give 254.
  redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t alphaGreen = ((pixel >> 8) & 0x00FF00FF) * factor + 0x00800080;
  // Alpha and green were moved down 8 bits first, so their results already stand in their own
  // bytes.
  alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return redBlue | alphaGreen;
}

// Premultiplied source-over.
inline uint32_t over(uint32_t source, uint32_t target) { return source + scaled(target, 255 - (source >> 24)); }

template <bool FADED>
inline uint32_t blended(uint32_t source, uint32_t target, uint32_t fade) {
  return over(FADED ? scaled(source, fade) : source, target);
}

// Whether all texels of a lane are fully transparent, and whether all are fully opaque.
struct LaneCover {
  bool empty, solid;
};

inline LaneCover coverOf(const uint32_t* texels) {
  uint32_t any = 0, all = ~0u;
  for (int k = 0; k < LANES; ++k) any |= texels[k], all &= texels[k];
  return {(any >> 24) == 0, (all >> 24) == 0xFF};
}

// A fixed count of pixels per step lets the compiler vectorise the lanes.
template <bool FADED>
void blendRun(uint32_t* __restrict target, const uint32_t* __restrict source, int count, uint32_t fade) {
  int i = 0;
  for (; i + LANES <= count; i += LANES) {
    // Art has holes and solid parts inside its rows too: those lanes need no blending.
    const LaneCover cover = coverOf(source + i);
    if (cover.empty) continue;
    // Copying would lose the fade, so only the unfaded loop may do it.
    if (!FADED && cover.solid) {
      std::memcpy(target + i, source + i, LANES * 4);
      continue;
    }
    for (int k = 0; k < LANES; ++k) target[i + k] = blended<FADED>(source[i + k], target[i + k], fade);
  }
  for (; i < count; ++i) target[i] = blended<FADED>(source[i], target[i], fade);
}

void overRun(uint32_t* target, const uint32_t* source, int count) { blendRun<false>(target, source, count, 0); }

void overFadedRun(uint32_t* target, const uint32_t* source, int count, uint32_t fade) {
  blendRun<true>(target, source, count, fade);
}

// `mixedPixel` over a lane of pixels, each mixed by its own weight (given once per channel),
// channel by channel in 16 bits: the compiler vectorises it.
inline void mixedLane(uint32_t* __restrict out, const uint32_t* __restrict first, const uint32_t* __restrict second,
                      const uint16_t* __restrict weights) {
  uint8_t mixedBytes[LANES * 4], firstBytes[LANES * 4], secondBytes[LANES * 4];
  std::memcpy(firstBytes, first, sizeof firstBytes);
  std::memcpy(secondBytes, second, sizeof secondBytes);
  // The two weights add up to 256, so the sum is at most 255 * 256 = 65280 and fits 16 bits.
  // Mixing 100 and 200 by 64 gives (19200 + 12800) >> 8 = 125.
  for (int k = 0; k < LANES * 4; ++k)
    mixedBytes[k] =
        uint8_t((uint16_t(firstBytes[k] * (256 - weights[k])) + uint16_t(secondBytes[k] * weights[k])) >> 8);
  std::memcpy(out, mixedBytes, sizeof mixedBytes);
}

void mixEvenlyRun(uint32_t* out, const uint32_t* first, const uint32_t* second, int count, uint32_t weight) {
  uint16_t weights[LANES * 4];
  std::fill_n(weights, LANES * 4, uint16_t(weight));
  int i = 0;
  for (; i + LANES <= count; i += LANES) mixedLane(out + i, first + i, second + i, weights);
  for (; i < count; ++i) out[i] = mixedPixel(first[i], second[i], weight);
}

void mixAcrossRun(uint32_t* out, const uint32_t* line, const int* texels, const uint8_t* weights, int count) {
  int i = 0;
  for (; i + LANES <= count; i += LANES) {
    uint32_t left[LANES], right[LANES];
    uint16_t channelWeights[LANES * 4];
    for (int k = 0; k < LANES; ++k) {
      // The right-hand texel is read even when its weight is 0, so `line` must hold one pixel past
      // the last texel named.
      left[k] = line[texels[i + k]], right[k] = line[texels[i + k] + 1];
      std::fill_n(channelWeights + 4 * k, 4, uint16_t(weights[i + k]));
    }
    mixedLane(out + i, left, right, channelWeights);
  }
  for (; i < count; ++i) out[i] = mixedPixel(line[texels[i]], line[texels[i] + 1], weights[i]);
}

constexpr int FRACTION_BITS = PixelLoops::FRACTION_BITS;

void mixAroundRun(uint32_t* out, const uint32_t* texels, int width, int height, int64_t u, int64_t v, int64_t stepU,
                  int64_t stepV, int count) {
  const auto texel = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height ? texels[size_t(y) * size_t(width) + size_t(x)] : 0;
  };
  for (int i = 0; i < count; ++i, u += stepU, v += stepV) {
    // The shift rounds down, also below zero: position -0.25 is texel -1 with weight 192 towards
    // texel 0, so the picture's edge fades in from transparent.
    const int x = int(u >> FRACTION_BITS), y = int(v >> FRACTION_BITS);
    const uint32_t across = PixelLoops::weightOf(u), down = PixelLoops::weightOf(v);
    if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
      const uint32_t* upper = texels + size_t(y) * size_t(width) + size_t(x);
      const uint32_t* lower = upper + width;
      out[i] = mixedPixel(mixedPixel(upper[0], upper[1], across), mixedPixel(lower[0], lower[1], across), down);
      continue;
    }
    out[i] = mixedPixel(mixedPixel(texel(x, y), texel(x + 1, y), across),
                        mixedPixel(texel(x, y + 1), texel(x + 1, y + 1), across), down);
  }
}

bool always() { return true; }

constexpr PixelLoops PORTABLE{overRun, overFadedRun, mixEvenlyRun, mixAcrossRun, mixAroundRun, always, "portable"};

}  // namespace

const PixelLoops& PixelLoops::portable() { return PORTABLE; }

std::span<const PixelLoops* const> PixelLoops::versions() {
  // Without an AVX2 build the second slot is null; the span then stops before it, so callers can
  // follow every pointer.
  static const std::array<const PixelLoops*, 2> BUILT{&PORTABLE, avx2()};
  return std::span(BUILT).first(BUILT[1] ? 2 : 1);
}

const PixelLoops& PixelLoops::fastest() {
  // Chosen once: the CPU does not change while the game runs.
  static const PixelLoops& FASTEST = [] {
    const std::span<const PixelLoops* const> built = versions();
    // The list runs from narrowest to widest, so the first match from its end is the widest;
    // PORTABLE accepts every CPU and so ends the search.
    const auto widest = std::find_if(built.rbegin(), built.rend(), [](const PixelLoops* loops) {
      return loops->runsHere();
    });
    return widest == built.rend() ? PORTABLE : **widest;
  }();
  return FASTEST;
}

}  // namespace platform::render

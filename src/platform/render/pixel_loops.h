#pragma once
// The inner loops that draw rasters into 32-bit premultiplied pixel memory: source-over, faded or
// not, and the bilinear mixes of resampling. Each is built once in portable C++ and, on x86-64,
// once more for AVX2; the widest version this CPU runs is chosen the first time it is asked for.
// Every version gives the same pixels, bit for bit: integer arithmetic with the same rounding,
// and the same groups of pixels skipped or copied whole. Platform-internal.

#include <cstdint>
#include <span>

namespace platform::render {

// `first` mixed with `weight` / 256 of `second` (weight 0-255), channel by channel rounded down;
// two channels at a time.
inline uint32_t mixedPixel(uint32_t first, uint32_t second, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((first & 0x00FF00FF) * keep + (second & 0x00FF00FF) * weight) >> 8) & 0x00FF00FF;
  const uint32_t alphaGreen = (((first >> 8) & 0x00FF00FF) * keep + ((second >> 8) & 0x00FF00FF) * weight) & 0xFF00FF00;
  return redBlue | alphaGreen;
}

struct PixelLoops {
  // Pixels per step. Runs of source-over are looked at this many pixels at a time from their
  // first: a group with no art is skipped, a wholly opaque one copied; the pixels after the last
  // whole group are all blended.
  static constexpr int LANES = 8;
  // How far past its lowest texel `mixAcross` may read its line.
  static constexpr int READ_PAST = 2 * LANES;
  // Texel positions in fixed point: 32 bits of fraction keep a row's walk exact to far below a
  // pixel, and the 64 bits hold any texture's size.
  static constexpr int FRACTION_BITS = 32;
  // A position's weight towards the next texel, in 256ths: the top 8 bits of its fraction.
  static constexpr uint32_t weightOf(int64_t position) { return uint32_t(position >> (FRACTION_BITS - 8)) & 0xFF; }

  // `count` premultiplied pixels of `source` over `target`.
  void (*over)(uint32_t* target, const uint32_t* source, int count);
  // The same, `source` faded by `fade` / 255 first (each channel rounded).
  void (*overFaded)(uint32_t* target, const uint32_t* source, int count, uint32_t fade);
  // `count` pixels: out[i] = mixedPixel(first[i], second[i], weight).
  void (*mixEvenly)(uint32_t* out, const uint32_t* first, const uint32_t* second, int count, uint32_t weight);
  // `count` pixels: out[i] = mixedPixel(line[texels[i]], line[texels[i] + 1], weights[i]). The
  // pixels of `line` up to READ_PAST past the lowest texel may be read.
  void (*mixAcross)(uint32_t* out, const uint32_t* line, const int* texels, const uint8_t* weights, int count);
  // `count` pixels along a walk through `texels` (`width` x `height`, transparent beyond), from
  // (u, v) on by (stepU, stepV) a pixel, in texels in fixed point, half a texel up and left: each
  // the four texels round it mixed across by the fraction of u, then down by that of v.
  void (*mixAround)(uint32_t* out, const uint32_t* texels, int width, int height, int64_t u, int64_t v,
                    int64_t stepU, int64_t stepV, int count);
  // Whether this CPU runs the version.
  bool (*runsHere)();
  const char* name;

  // The widest version this CPU runs.
  static const PixelLoops& fastest();
  // Every version built for this architecture, the portable one first.
  static std::span<const PixelLoops* const> versions();
  static const PixelLoops& portable();
  static const PixelLoops* avx2();  // null where not built
};

}  // namespace platform::render

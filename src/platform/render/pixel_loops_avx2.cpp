// The pixel loops in AVX2: eight pixels a step, each channel spread to 16 bits for the
// arithmetic. Only these functions are built for AVX2 (by attribute, not by a flag for the whole
// file), so nothing else in the program needs it; they run only where the CPU says it has it.

#include "platform/render/pixel_loops.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace platform::render {

namespace {

constexpr int LANES = PixelLoops::LANES;
constexpr int FRACTION_BITS = PixelLoops::FRACTION_BITS;

#define AVX2_HELPER [[gnu::target("avx2"), gnu::always_inline]] inline

// The channels of eight pixels spread to 16 bits: unpacking works within each 128-bit half, so
// `low` holds pixels 0, 1, 4, 5 and `high` pixels 2, 3, 6, 7; packing puts them back in order.
struct Channels {
  __m256i low, high;
};

AVX2_HELPER __m256i loaded(const uint32_t* pixels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

AVX2_HELPER void store(uint32_t* pixels, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
}

// The first `count` (under eight) 32-bit lanes.
AVX2_HELPER __m256i firstLanes(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

AVX2_HELPER __m256i loadedFirst(const uint32_t* pixels, __m256i lanes) {
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), lanes);
}

AVX2_HELPER void storeFirst(uint32_t* pixels, __m256i lanes, __m256i value) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), lanes, value);
}

AVX2_HELPER Channels spread(__m256i pixels) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero)};
}

AVX2_HELPER __m256i packed(Channels channels) { return _mm256_packus_epi16(channels.low, channels.high); }

// x / 255 rounded, for x up to 255 * 255: (x + 128) * 257 >> 16 equals the portable
// ((x + 128) + ((x + 128) >> 8)) >> 8 over that whole range.
AVX2_HELPER __m256i divided255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Every channel times its factor / 255, rounded.
AVX2_HELPER __m256i scaled(__m256i pixels, Channels factors) {
  const Channels channels = spread(pixels);
  return packed({divided255(_mm256_mullo_epi16(channels.low, factors.low)),
                 divided255(_mm256_mullo_epi16(channels.high, factors.high))});
}

// Byte BYTE of each pixel, once for each of its channels, in the order `spread` gives them.
template <int BYTE>
AVX2_HELPER Channels everyChannel(__m256i pixels) {
  constexpr char A = BYTE, B = BYTE + 4, C = BYTE + 8, D = BYTE + 12, NONE = -1;
  const __m256i low = _mm256_setr_epi8(A, NONE, A, NONE, A, NONE, A, NONE, B, NONE, B, NONE, B, NONE, B, NONE,  //
                                       A, NONE, A, NONE, A, NONE, A, NONE, B, NONE, B, NONE, B, NONE, B, NONE);
  const __m256i high = _mm256_setr_epi8(C, NONE, C, NONE, C, NONE, C, NONE, D, NONE, D, NONE, D, NONE, D, NONE,  //
                                        C, NONE, C, NONE, C, NONE, C, NONE, D, NONE, D, NONE, D, NONE, D, NONE);
  return {_mm256_shuffle_epi8(pixels, low), _mm256_shuffle_epi8(pixels, high)};
}

// 255 - each pixel's alpha, once for each of its channels.
AVX2_HELPER Channels uncovered(__m256i pixels) {
  return everyChannel<3>(_mm256_xor_si256(pixels, _mm256_set1_epi32(-1)));
}

// Premultiplied source-over; the sum is taken on whole pixels, as the portable loop takes it.
AVX2_HELPER __m256i over(__m256i source, __m256i target) {
  return _mm256_add_epi32(source, scaled(target, uncovered(source)));
}

template <bool FADED>
AVX2_HELPER __m256i blended(__m256i source, __m256i target, Channels fades) {
  return over(FADED ? scaled(source, fades) : source, target);
}

template <bool FADED>
[[gnu::target("avx2")]] void blendRun(uint32_t* target, const uint32_t* source, int count, uint32_t fade) {
  const __m256i alphas = _mm256_set1_epi32(int(0xFF000000));
  const Channels fades{_mm256_set1_epi16(short(fade)), _mm256_set1_epi16(short(fade))};
  int i = 0;
  for (; i + LANES <= count; i += LANES) {
    const __m256i texels = loaded(source + i);
    if (_mm256_testz_si256(texels, alphas)) continue;  // no art
    if (!FADED && _mm256_testc_si256(texels, alphas)) {  // all opaque
      store(target + i, texels);
      continue;
    }
    store(target + i, blended<FADED>(texels, loaded(target + i), fades));
  }
  if (i == count) return;
  const __m256i lanes = firstLanes(count - i);
  storeFirst(target + i, lanes, blended<FADED>(loadedFirst(source + i, lanes), loadedFirst(target + i, lanes), fades));
}

[[gnu::target("avx2")]] void overRun(uint32_t* target, const uint32_t* source, int count) {
  blendRun<false>(target, source, count, 0);
}

[[gnu::target("avx2")]] void overFadedRun(uint32_t* target, const uint32_t* source, int count, uint32_t fade) {
  blendRun<true>(target, source, count, fade);
}

// `first` mixed with `weights` / 256 of `second`, channel by channel rounded down.
AVX2_HELPER __m256i mixed(__m256i first, __m256i second, Channels weights) {
  const Channels a = spread(first), b = spread(second);
  const __m256i whole = _mm256_set1_epi16(256);
  const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(a.low, _mm256_sub_epi16(whole, weights.low)),
                                       _mm256_mullo_epi16(b.low, weights.low));
  const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(a.high, _mm256_sub_epi16(whole, weights.high)),
                                        _mm256_mullo_epi16(b.high, weights.high));
  return packed({_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8)});
}

[[gnu::target("avx2")]] void mixEvenlyRun(uint32_t* out, const uint32_t* first, const uint32_t* second, int count,
                                          uint32_t weight) {
  const Channels weights{_mm256_set1_epi16(short(weight)), _mm256_set1_epi16(short(weight))};
  int i = 0;
  for (; i + LANES <= count; i += LANES) store(out + i, mixed(loaded(first + i), loaded(second + i), weights));
  if (i == count) return;
  const __m256i lanes = firstLanes(count - i);
  storeFirst(out + i, lanes, mixed(loadedFirst(first + i, lanes), loadedFirst(second + i, lanes), weights));
}

// Eight pixels' weights (one byte each), once for each of their channels, in the order `spread`
// gives the channels.
AVX2_HELPER Channels weightsOf(const uint8_t* weights) {
  uint64_t eight;
  std::memcpy(&eight, weights, sizeof eight);
  const __m256i all = _mm256_set1_epi64x(int64_t(eight));
  const __m256i low = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                       4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
  const __m256i high = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,  //
                                        6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  return {_mm256_shuffle_epi8(all, low), _mm256_shuffle_epi8(all, high)};
}

// The pixels at `near` (each 0-15) from `from`.
AVX2_HELPER __m256i fetched(const uint32_t* from, __m256i near) {
  const __m256i first = _mm256_permutevar8x32_epi32(loaded(from), near);
  const __m256i second = _mm256_permutevar8x32_epi32(loaded(from + LANES), near);
  return _mm256_blendv_epi8(first, second, _mm256_cmpgt_epi32(near, _mm256_set1_epi32(LANES - 1)));
}

[[gnu::target("avx2")]] void mixAcrossRun(uint32_t* out, const uint32_t* line, const int* texels,
                                          const uint8_t* weights, int count) {
  const int* left = reinterpret_cast<const int*>(line);
  const int* right = reinterpret_cast<const int*>(line + 1);
  const __m256i beyondTwoLanes = _mm256_set1_epi32(~(2 * LANES - 1));
  int i = 0;
  for (; i + LANES <= count; i += LANES) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
    // Stretched or shrunk to no less than half, eight pixels take their texels from within
    // sixteen: loads and shuffles fetch them, cheaper than gathering each.
    const int lowest = std::min(texels[i], texels[i + LANES - 1]);
    const __m256i near = _mm256_sub_epi32(at, _mm256_set1_epi32(lowest));
    if (_mm256_testz_si256(near, beyondTwoLanes)) {
      store(out + i, mixed(fetched(line + lowest, near), fetched(line + lowest + 1, near), weightsOf(weights + i)));
      continue;
    }
    store(out + i, mixed(_mm256_i32gather_epi32(left, at, 4), _mm256_i32gather_epi32(right, at, 4),
                         weightsOf(weights + i)));
  }
  if (i == count) return;
  const __m256i lanes = firstLanes(count - i);
  const __m256i at = _mm256_maskload_epi32(texels + i, lanes);
  uint8_t lastWeights[LANES] = {};
  std::memcpy(lastWeights, weights + i, size_t(count - i));
  const __m256i none = _mm256_setzero_si256();
  storeFirst(out + i, lanes,
             mixed(_mm256_mask_i32gather_epi32(none, left, at, lanes, 4),
                   _mm256_mask_i32gather_epi32(none, right, at, lanes, 4), weightsOf(lastWeights)));
}

// Four positions on by one step each, from `first` on.
AVX2_HELPER __m256i walked(int64_t first, int64_t step) {
  return _mm256_setr_epi64x(first, first + step, first + 2 * step, first + 3 * step);
}

// Of eight fixed-point positions (four in each of `first` and `second`), the whole texels and
// the weights (the top byte of each fraction).
struct Steps {
  __m256i whole, weight;
};

AVX2_HELPER Steps stepsOf(__m256i first, __m256i second) {
  const __m256i odd = _mm256_setr_epi32(1, 3, 5, 7, 0, 2, 4, 6);
  const __m256i a = _mm256_permutevar8x32_epi32(first, odd), b = _mm256_permutevar8x32_epi32(second, odd);
  return {_mm256_permute2x128_si256(a, b, 0x20),
          _mm256_srli_epi32(_mm256_permute2x128_si256(a, b, 0x31), FRACTION_BITS - 8)};
}

// Eight weights (the low byte of each 32-bit lane), once for each channel, in the order
// `spread` gives the channels.
AVX2_HELPER Channels weightsOf(__m256i weights) { return everyChannel<0>(weights); }

// The lanes whose value lies in [0, size).
AVX2_HELPER __m256i inside(__m256i values, __m256i size) {
  return _mm256_and_si256(_mm256_cmpgt_epi32(values, _mm256_set1_epi32(-1)), _mm256_cmpgt_epi32(size, values));
}

AVX2_HELPER __m256i gathered(const uint32_t* texels, __m256i at, __m256i lanes) {
  return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(texels), at, lanes, 4);
}

// The texels at `at` and the ones right of them, eight pairs fetched as 64-bit wholes.
struct Pairs {
  __m256i left, right;
};

AVX2_HELPER Pairs pairsAt(const uint32_t* texels, __m256i at) {
  const long long* base = reinterpret_cast<const long long*>(texels);
  const __m256i apart = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i first = _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(at), 4), apart);
  const __m256i second =
      _mm256_permutevar8x32_epi32(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(at, 1), 4), apart);
  return {_mm256_permute2x128_si256(first, second, 0x20), _mm256_permute2x128_si256(first, second, 0x31)};
}

[[gnu::target("avx2")]] void mixAroundRun(uint32_t* out, const uint32_t* texels, int width, int height, int64_t u,
                                          int64_t v, int64_t stepU, int64_t stepV, int count) {
  const __m256i wide = _mm256_set1_epi32(width), high = _mm256_set1_epi32(height), one = _mm256_set1_epi32(1);
  const __m256i stepsU = _mm256_set1_epi64x(4 * stepU), stepsV = _mm256_set1_epi64x(4 * stepV);
  __m256i firstU = walked(u, stepU), firstV = walked(v, stepV);
  for (int i = 0; i < count; i += LANES) {
    const __m256i secondU = _mm256_add_epi64(firstU, stepsU), secondV = _mm256_add_epi64(firstV, stepsV);
    const Steps across = stepsOf(firstU, secondU), down = stepsOf(firstV, secondV);
    const __m256i lanes = count - i >= LANES ? _mm256_set1_epi32(-1) : firstLanes(count - i);
    // Each of the four texels round a position is fetched where it lies on the texture.
    const __m256i x = across.whole, y = down.whole;
    const __m256i left = inside(x, wide), right = inside(_mm256_add_epi32(x, one), wide);
    const __m256i upper = _mm256_and_si256(lanes, inside(y, high));
    const __m256i lower = _mm256_and_si256(lanes, inside(_mm256_add_epi32(y, one), high));
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, wide), x);
    const __m256i below = _mm256_add_epi32(at, wide);
    const Channels acrossWeights = weightsOf(across.weight);
    // Wholly on the texture, each row's two texels lie side by side.
    const __m256i onTexture = _mm256_and_si256(_mm256_and_si256(left, right), _mm256_and_si256(upper, lower));
    __m256i top, bottom;
    if (_mm256_movemask_epi8(onTexture) == -1) {
      const Pairs above = pairsAt(texels, at), beneath = pairsAt(texels, below);
      top = mixed(above.left, above.right, acrossWeights), bottom = mixed(beneath.left, beneath.right, acrossWeights);
    } else {
      top = mixed(gathered(texels, at, _mm256_and_si256(upper, left)),
                  gathered(texels + 1, at, _mm256_and_si256(upper, right)), acrossWeights);
      bottom = mixed(gathered(texels, below, _mm256_and_si256(lower, left)),
                     gathered(texels + 1, below, _mm256_and_si256(lower, right)), acrossWeights);
    }
    storeFirst(out + i, lanes, mixed(top, bottom, weightsOf(down.weight)));
    firstU = _mm256_add_epi64(secondU, stepsU), firstV = _mm256_add_epi64(secondV, stepsV);
  }
}

#undef AVX2_HELPER

bool cpuHasAvx2() {
  __builtin_cpu_init();  // in case this is asked before the program's constructors have run
  return __builtin_cpu_supports("avx2");
}

constexpr PixelLoops AVX2{overRun, overFadedRun, mixEvenlyRun, mixAcrossRun, mixAroundRun, cpuHasAvx2, "avx2"};

}  // namespace

const PixelLoops* PixelLoops::avx2() { return &AVX2; }

}  // namespace platform::render

#else

namespace platform::render {

const PixelLoops* PixelLoops::avx2() { return nullptr; }

}  // namespace platform::render

#endif

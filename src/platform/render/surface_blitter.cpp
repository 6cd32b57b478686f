#include "platform/render/surface_blitter.h"

#include <algorithm>
#include <cstring>

namespace platform::render {

namespace {

// Pixels blended per step of the inner loops: a fixed count lets the compiler vectorise them.
constexpr int LANES = 8;

// Every channel of a pixel times `factor` / 255, rounded; two channels at a time.
inline uint32_t scaled(uint32_t pixel, uint32_t factor) {
  uint32_t redBlue = (pixel & 0x00FF00FF) * factor + 0x00800080;
  redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t alphaGreen = ((pixel >> 8) & 0x00FF00FF) * factor + 0x00800080;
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

template <bool FADED>
void blendRun(uint32_t* __restrict target, const uint32_t* __restrict source, int count, uint32_t fade) {
  int i = 0;
  for (; i + LANES <= count; i += LANES) {
    // Art has holes and solid parts inside its rows too: those lanes need no blending.
    const LaneCover cover = coverOf(source + i);
    if (cover.empty) continue;
    if (!FADED && cover.solid) {
      std::memcpy(target + i, source + i, LANES * 4);
      continue;
    }
    for (int k = 0; k < LANES; ++k) target[i + k] = blended<FADED>(source[i + k], target[i + k], fade);
  }
  for (; i < count; ++i) target[i] = blended<FADED>(source[i], target[i], fade);
}

}  // namespace

bool SurfaceBlitter::canDrawOn(const SDL_Surface& target) {
  const SDL_PixelFormat& format = *target.format;
  return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000 && format.Gmask == 0x0000FF00 &&
         format.Bmask == 0x000000FF && (format.Amask == 0 || format.Amask == 0xFF000000) && target.pitch % 4 == 0;
}

SurfaceBlitter::SurfaceBlitter(SDL_Surface& target)
    : surface_(&target), pixels_(nullptr), width_(target.w), height_(target.h),
      pitch_(size_t(target.pitch) / 4) {}

SurfaceBlitter::SurfaceBlitter(BitmapData& target)
    : pixels_(target.data()), width_(target.width()), height_(target.height()), pitch_(size_t(target.width())) {}

void SurfaceBlitter::draw(const PixelSpans& source, SDL_Point at, const SDL_Rect& area, uint8_t alpha) const {
  const int left = std::max({area.x, at.x, 0}), right = std::min({area.x + area.w, at.x + source.width(), width_});
  const int top = std::max({area.y, at.y, 0}), bottom = std::min({area.y + area.h, at.y + source.height(), height_});
  if (left >= right || top >= bottom || alpha == 0) return;
  const bool locks = surface_ && SDL_MUSTLOCK(surface_);
  if (locks && SDL_LockSurface(surface_) != 0) return;
  uint32_t* pixels = surface_ ? static_cast<uint32_t*>(surface_->pixels) : pixels_;
  for (int y = top; y < bottom; ++y) {
    const PixelSpans::Row& span = source.span(y - at.y);
    const int from = std::max(span.first, left - at.x), to = std::min(span.end, right - at.x);
    if (from >= to) continue;
    const uint32_t* texels = source.row(y - at.y);
    uint32_t* row = pixels + size_t(y) * pitch_;
    if (alpha != 255) {
      blendRun<true>(row + at.x + from, texels + from, to - from, alpha);
      continue;
    }
    const int opaqueFrom = std::clamp(span.opaqueFirst, from, to), opaqueTo = std::clamp(span.opaqueEnd, opaqueFrom, to);
    blendRun<false>(row + at.x + from, texels + from, opaqueFrom - from, 0);
    std::memcpy(row + at.x + opaqueFrom, texels + opaqueFrom, size_t(opaqueTo - opaqueFrom) * 4);
    blendRun<false>(row + at.x + opaqueTo, texels + opaqueTo, to - opaqueTo, 0);
  }
  if (locks) SDL_UnlockSurface(surface_);
}

}  // namespace platform::render

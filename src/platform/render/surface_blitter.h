#pragma once
// Draws rasters straight into 32-bit pixel memory (an SDL surface in ARGB or XRGB order, or a
// picture): premultiplied source-over, faded or not. Pixel for pixel, upright, on whole pixels,
// it skips per row the texels that hold no art, copies the fully opaque run and blends only the
// rest, in the widest vector loops the CPU runs (PixelLoops). Stretched, mirrored or turned, it samples the texels
// bilinearly, walking each row's texel position in fixed point. Platform-internal.

#include <SDL.h>

#include <cstdint>

#include "platform/display/geometry.h"
#include "platform/display/shape.h"
#include "platform/render/pixel_loops.h"
#include "platform/render/pixel_spans.h"

namespace platform::render {

class SurfaceBlitter {
 public:
  // Surfaces whose pixels are 32-bit ARGB or XRGB; others are drawn by SDL.
  static bool canDrawOn(const SDL_Surface& target);
  // The surface must outlive the blitter, must not be locked by anyone else while it draws, and
  // must pass canDrawOn. `loops`: the version of the inner loops it draws with.
  explicit SurfaceBlitter(SDL_Surface& target, const PixelLoops& loops = PixelLoops::fastest());
  explicit SurfaceBlitter(BitmapData& target, const PixelLoops& loops = PixelLoops::fastest());

  // Draws `source` with its texel (0, 0) on target pixel `at`, faded by `alpha` (255: not faded),
  // changing only the pixels inside `area` (cut to the target).
  void draw(const PixelSpans& source, SDL_Point at, const SDL_Rect& area, uint8_t alpha) const;
  // Draws `source` through `toTarget` (texels to target pixels; no skew needed, any scale, mirror
  // or turn), faded by `alpha`, changing only the pixels inside `area` whose centres fall on the
  // texture. Each takes the texels round its centre mixed bilinearly (texel centres at +0.5; the
  // texture's edges fade to transparent).
  void drawMapped(const PixelSpans& source, const Matrix& toTarget, const SDL_Rect& area, uint8_t alpha) const;

 private:
  // The target's pixels, locked for as long as it lives when the surface must be.
  class PixelAccess {
   public:
    explicit PixelAccess(const SurfaceBlitter& blitter);
    ~PixelAccess();
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;
    // Null when the surface cannot be locked.
    uint32_t* row(int y) const { return pixels_ ? pixels_ + size_t(y) * pitch_ : nullptr; }

   private:
    SDL_Surface* locked_ = nullptr;
    uint32_t* pixels_;
    size_t pitch_;
  };

  const PixelLoops& loops_;
  SDL_Surface* surface_ = nullptr;  // locked around each draw when it must be
  uint32_t* pixels_;  // a picture's pixels (null for a surface, whose pixels are read when locked)
  int width_, height_;
  size_t pitch_;  // in pixels
};

}  // namespace platform::render

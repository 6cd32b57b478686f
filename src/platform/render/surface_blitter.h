#pragma once
// Draws rasters pixel for pixel, upright, on whole pixels, straight into 32-bit pixel memory (an
// SDL surface in ARGB or XRGB order, or a picture): premultiplied source-over, faded or not.
// Per row it skips the texels that hold no art, copies the fully opaque run and blends only
// the rest, in loops the compiler vectorises. Platform-internal.

#include <SDL.h>

#include <cstdint>

#include "platform/display/shape.h"
#include "platform/render/pixel_spans.h"

namespace platform::render {

class SurfaceBlitter {
 public:
  // Surfaces whose pixels are 32-bit ARGB or XRGB; others are drawn by SDL.
  static bool canDrawOn(const SDL_Surface& target);
  // The surface must outlive the blitter, must not be locked by anyone else while it draws, and
  // must pass canDrawOn.
  explicit SurfaceBlitter(SDL_Surface& target);
  explicit SurfaceBlitter(BitmapData& target);

  // Draws `source` with its texel (0, 0) on target pixel `at`, faded by `alpha` (255: not faded),
  // changing only the pixels inside `area` (cut to the target).
  void draw(const PixelSpans& source, SDL_Point at, const SDL_Rect& area, uint8_t alpha) const;

 private:
  SDL_Surface* surface_ = nullptr;  // locked around each draw when it must be
  uint32_t* pixels_;  // a picture's pixels (null for a surface, whose pixels are read when locked)
  int width_, height_;
  size_t pitch_;  // in pixels
};

}  // namespace platform::render

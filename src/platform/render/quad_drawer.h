#pragma once
// Draws a texture through an affine transform. GPU renderers take the quad as two triangles.
// SDL's software renderer (2.26) does not: its triangle filler multiplies texel coordinates by
// twice the triangle's area in 32-bit integers, which overflows on large triangles (noise, reads
// outside the texture, crashes), and it samples nearest, with seams along the diagonal. There,
// quads without skew are copied (stretched, flipped and turned by the renderer's own blitter and
// surface rotation), and only skewed quads go to the triangle filler, cut into tiles small enough
// for it. Platform-internal.

#include <SDL.h>

#include <optional>

#include "platform/display/geometry.h"

namespace platform::render {

class QuadDrawer {
 public:
  // The renderer must outlive the drawer.
  explicit QuadDrawer(SDL_Renderer* renderer);
  // The renderer is SDL's software one.
  bool software() const { return software_; }
  // Draws the texture's `width` x `height` pixels through `toScreen`, tinted by `color` (as a
  // vertex colour). Only what falls in `visible` (screen pixels) need be drawn. False, with SDL's
  // error set, when the renderer refuses.
  // `opaqueTexels` are texels known to be fully opaque: where the draw shows them pixel for
  // pixel (see opaqueArea) they are copied without blending, which gives the same picture.
  bool draw(SDL_Texture* texture, int width, int height, const Matrix& toScreen, SDL_Color color,
            const Rect& visible, const SDL_Rect& opaqueTexels = {}) const;
  // The screen pixels a draw paints fully opaque and without blending: the opaque texels of a
  // texture shown upright, pixel for pixel and unfaded on the software renderer; empty otherwise.
  Rect opaqueArea(const Matrix& toScreen, SDL_Color color, const SDL_Rect& opaqueTexels) const;
  // Where texel (0, 0) lands when the software renderer would show the texture pixel for pixel,
  // upright and unmirrored, on whole pixels: such a draw is a plain copy anyone can do.
  std::optional<SDL_Point> plainCopyAt(const Matrix& toScreen) const;
  // The transform the software renderer would copy a quad without skew through (stretched,
  // mirrored or turned; placed on whole pixels when shown pixel for pixel): such a draw anyone
  // can resample. None for skewed quads and on other renderers.
  std::optional<Matrix> unskewedCopy(const Matrix& toScreen) const;
  // The transform a quad is drawn through on this renderer: on the software renderer, a quad shown
  // pixel for pixel (mirrored or not) is put on whole pixels, so that a drift within a pixel draws
  // the same picture.
  Matrix placement(const Matrix& toScreen) const { return software_ ? onWholePixels(toScreen) : toScreen; }

 private:
  static Matrix onWholePixels(const Matrix& toScreen);
  bool drawTriangles(SDL_Texture* texture, int width, int height, const Matrix& toScreen, SDL_Color color) const;
  bool copy(SDL_Texture* texture, int width, int height, const Matrix& toScreen, const Rect& visible) const;
  // A copy pixel for pixel: the opaque texels unblended, the others around them blended.
  bool copySplit(SDL_Texture* texture, const SDL_Rect& shown, const SDL_Rect& opaque, const Matrix& toScreen) const;
  bool copyPart(SDL_Texture* texture, const SDL_Rect& part, const Matrix& toScreen) const;
  bool drawTiles(SDL_Texture* texture, int width, int height, const Matrix& toScreen, SDL_Color color,
                 const Rect& visible) const;

  SDL_Renderer* renderer_;
  bool software_;
};

}  // namespace platform::render

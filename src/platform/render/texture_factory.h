#pragma once
// Makes textures of a renderer from premultiplied pictures, and the vertex colour that fades
// them. Where the renderer blends premultiplied colour (a custom ONE, ONE_MINUS_SRC_ALPHA
// mode), pictures go up as they are; where it cannot (SDL's software renderer), they go up
// with straight alpha and the ordinary blend mode, which gives the same picture; there fully
// transparent texels take the colour of their neighbours, so that stretching or turning the
// texture does not darken its edges. Platform-internal.

#include <SDL.h>

#include "platform/display/shape.h"
#include "platform/render/handles.h"

namespace platform::render {

class TextureFactory {
 public:
  explicit TextureFactory(SDL_Renderer* renderer);
  bool premultiplied() const { return premultiplied_; }
  // Null (and a trace line) when the renderer refuses.
  TexturePtr make(const BitmapData& picture, bool smooth) const;
  // The colour of a quad's vertices that draws its texture at `alpha`.
  SDL_Color fade(double alpha) const;

 private:
  SDL_Renderer* renderer_;
  SDL_BlendMode premultipliedBlend_;
  bool premultiplied_;
};

}  // namespace platform::render

#include "platform/render/texture_factory.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/trace.h"

namespace platform::render {

namespace {

SDL_BlendMode premultipliedBlendMode() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool supportsBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
  TexturePtr probe(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
  return probe && SDL_SetTextureBlendMode(probe.get(), mode) == 0;
}

// For each texel, whether it or one of its eight neighbours is not fully transparent.
std::vector<uint8_t> nearArt(const std::vector<uint32_t>& texels, int width, int height) {
  std::vector<uint8_t> across(texels.size());  // the texel or one beside it in its row
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = texels.data() + size_t(y) * width;
    uint8_t* marks = across.data() + size_t(y) * width;
    for (int x = 0; x < width; ++x)
      if (row[x] >> 24)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) marks[nx] = 1;
  }
  std::vector<uint8_t> near(texels.size());
  for (int y = 0; y < height; ++y)
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
      const uint8_t* from = across.data() + size_t(ny) * width;
      uint8_t* to = near.data() + size_t(y) * width;
      for (int x = 0; x < width; ++x) to[x] |= from[x];
    }
  return near;
}

// Gives each fully transparent texel the colour of its most opaque neighbour. The software
// renderer filters straight-alpha texels channel by channel when it stretches or turns them, so
// the black of transparent texels would otherwise darken every edge they border. Texels with no
// such neighbour are skipped at once, so a large picture with little in it costs little.
void bleedIntoTransparent(std::vector<uint32_t>& texels, int width, int height) {
  const std::vector<uint8_t> near = nearArt(texels, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t& texel = texels[size_t(y) * width + x];
      if ((texel >> 24) || !near[size_t(y) * width + x]) continue;
      uint32_t opaquest = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
          if ((texels[size_t(ny) * width + nx] >> 24) > (opaquest >> 24)) opaquest = texels[size_t(ny) * width + nx];
      texel = opaquest & 0x00FFFFFF;
    }
}

}  // namespace

TextureFactory::TextureFactory(SDL_Renderer* renderer)
    : renderer_(renderer), premultipliedBlend_(premultipliedBlendMode()),
      premultiplied_(supportsBlendMode(renderer, premultipliedBlend_)) {}

TexturePtr TextureFactory::make(const BitmapData& picture, bool smooth) const {
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       picture.width(), picture.height()));
  if (!texture) {
    Trace::write("render: cannot make a " + std::to_string(picture.width()) + "x" +
                 std::to_string(picture.height()) + " texture: " + SDL_GetError());
    return nullptr;
  }
  int pitch = picture.width() * 4;
  if (premultiplied_) {
    SDL_UpdateTexture(texture.get(), nullptr, picture.data(), pitch);
  } else {
    std::vector<uint32_t> straight(picture.data(), picture.data() + size_t(picture.width()) * picture.height());
    std::transform(straight.begin(), straight.end(), straight.begin(), unpremultiply);
    bleedIntoTransparent(straight, picture.width(), picture.height());
    SDL_UpdateTexture(texture.get(), nullptr, straight.data(), pitch);
  }
  SDL_SetTextureBlendMode(texture.get(), premultiplied_ ? premultipliedBlend_ : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

SDL_Color TextureFactory::fade(double alpha) const {
  auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  if (premultiplied_) return {a, a, a, a};
  return {255, 255, 255, a};
}

}  // namespace platform::render

#pragma once
// Textures of rasterised graphics, shared by every object showing the same content in the same
// form, capped in bytes with the least recently used ones evicted first. Platform-internal.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/display/geometry.h"
#include "platform/render/handles.h"
#include "platform/render/pixel_spans.h"
#include "platform/render/raster_scale.h"

namespace platform::render {

// A picture on the renderer and where its pixels lie in the object's coordinates. Where the
// compositor draws plain copies itself, it keeps the pixels and makes the texture only once a
// draw needs the renderer (stretched, turned, mirrored or skewed).
struct Raster {
  TexturePtr texture;
  std::unique_ptr<const PixelSpans> texels;
  bool smooth = true;  // how the texture, once made, is filtered
  int width = 0;
  int height = 0;
  Matrix pixelsToLocal;
  uint64_t lastUsed = 0;  // the frame that last drew it
  uint64_t serial = 0;    // tells it from every other raster its compositor made
  SDL_Rect opaque{};      // a rectangle of texels that are all fully opaque (empty when none is known)
  size_t bytes() const { return size_t(width) * size_t(height) * 4; }
  bool isEmpty() const { return !texture && !texels; }
};
using RasterPtr = std::shared_ptr<Raster>;

struct RasterKey {
  std::string content;
  RasterForm form;
  friend auto operator<=>(const RasterKey&, const RasterKey&) = default;
};

class RasterCache {
 public:
  explicit RasterCache(size_t byteCap);
  RasterPtr find(const RasterKey& key) const;
  // Adds the raster, then evicts the least recently used others while over the cap. Evicted
  // rasters stay alive as long as something still draws them.
  void insert(RasterKey key, RasterPtr raster);
  // A lower cap evicts at once.
  void setByteCap(size_t byteCap);
  size_t byteCap() const { return byteCap_; }
  size_t bytes() const { return bytes_; }
  size_t size() const { return rasters_.size(); }

 private:
  void evictFor(const Raster* keep);
  size_t byteCap_;
  size_t bytes_ = 0;
  std::map<RasterKey, RasterPtr> rasters_;
};

}  // namespace platform::render

#include "platform/render/raster_cache.h"

#include <algorithm>
#include <vector>

namespace platform::render {

RasterPtr RasterCache::find(const RasterKey& key) const {
  auto it = rasters_.find(key);
  return it == rasters_.end() ? nullptr : it->second;
}

void RasterCache::insert(RasterKey key, RasterPtr raster) {
  const Raster* added = raster.get();
  auto [it, isNew] = rasters_.try_emplace(std::move(key), nullptr);
  if (!isNew) bytes_ -= it->second->bytes();
  bytes_ += raster->bytes();
  it->second = std::move(raster);
  if (bytes_ > byteCap_) evictFor(added);
}

void RasterCache::evictFor(const Raster* keep) {
  std::vector<std::map<RasterKey, RasterPtr>::iterator> byAge;
  for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
    if (it->second.get() != keep) byAge.push_back(it);
  std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second->lastUsed < b->second->lastUsed; });
  for (auto it : byAge) {
    if (bytes_ <= byteCap_) break;
    bytes_ -= it->second->bytes();
    rasters_.erase(it);
  }
}

}  // namespace platform::render

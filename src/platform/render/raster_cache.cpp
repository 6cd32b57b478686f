#include "platform/render/raster_cache.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::render {

namespace {

// Buffers from this size up are mapped on their own and go back to the system when freed.
constexpr int OWN_MAPPING_BYTES = 256 << 10;

// Rasters, and the buffers that make them, come and go by the megabyte. By default glibc raises
// the size it maps on its own to the largest block freed so far and serves smaller ones from its
// heap, which keeps what is freed in its middle: the process would then hold the pictures of
// every screen seen so far. A fixed size keeps memory to what is drawn now.
void returnFreedPicturesToTheSystem() {
  static std::once_flag done;
  std::call_once(done, [] { mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES); });
}

}  // namespace

RasterCache::RasterCache(size_t byteCap) : byteCap_(byteCap) { returnFreedPicturesToTheSystem(); }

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

void RasterCache::setByteCap(size_t byteCap) {
  byteCap_ = byteCap;
  if (bytes_ > byteCap_) evictFor(nullptr);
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

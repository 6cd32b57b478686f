#pragma once
// How far the loading of the game's own asset files has come, as the application reports it
// (the library loader's progress fits report directly). The preloader's bar follows it and the
// root waits for its completion. While nothing is reported the assets count as loaded before the
// game began: complete, with no byte counts.

#include <cstdint>
#include <functional>
#include <vector>

namespace odelia {

class AssetLoading {
 public:
  static AssetLoading& instance();

  // Bytes read so far of the total; a total of 0 means the counts are not known.
  void report(uint64_t bytesLoaded, uint64_t bytesTotal);
  uint64_t bytesLoaded() const { return loaded_; }
  uint64_t bytesTotal() const { return total_; }
  bool complete() const { return total_ == 0 || loaded_ >= total_; }
  // Runs `done` once loading is complete: at once when it already is.
  void whenComplete(std::function<void()> done);

 private:
  uint64_t loaded_ = 0;
  uint64_t total_ = 0;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace odelia

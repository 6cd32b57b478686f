#pragma once
// Decides when a group that draws many quads is drawn from one picture of its subtree instead:
// once what it shows has held for a few draws. A group whose content changes after it was
// flattened waits twice as long before it is flattened again, so one that keeps changing soon
// stops costing new pictures. Platform-internal.

#include <algorithm>
#include <cstdint>

namespace platform::render {

class FlatteningPolicy {
 public:
  static constexpr int STEADY_DRAWS = 3;
  // The wait stops doubling after this many changes.
  static constexpr int MOST_DOUBLINGS = 6;

  // Called once per draw with a key of everything the group's picture depends on; false when
  // it differs from the last draw's (a picture made before no longer shows the group).
  bool holds(uint64_t content);
  // The content has held long enough, and was not found unfit to flatten.
  bool due() const { return !refused_ && steadyDraws_ >= STEADY_DRAWS << std::min(changes_, MOST_DOUBLINGS); }
  // The group was flattened; a change from now on counts against it.
  void flattened() { flattened_ = true; }
  // The group cannot be flattened as it is now (a quad the renderer has to draw, too large).
  void refuse() { refused_ = true; }

 private:
  uint64_t content_ = 0;
  int steadyDraws_ = 0;
  int changes_ = 0;
  bool flattened_ = false;
  bool refused_ = false;
};

}  // namespace platform::render

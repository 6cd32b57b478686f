/*
 * Counts the draws in a row that bring the same key; a new key restarts the count.
 */
#include "platform/render/flattening_policy.h"

namespace platform::render {

bool FlatteningPolicy::holds(uint64_t content) {
  if (content == content_) {
    ++steadyDraws_;
    return true;
  }
  content_ = content;
  steadyDraws_ = 0;
  refused_ = false;
  // Only a change after flattening lengthens the wait: 3 steady draws, then 6, then 12.
  if (flattened_) ++changes_;
  flattened_ = false;
  return false;
}

}  // namespace platform::render

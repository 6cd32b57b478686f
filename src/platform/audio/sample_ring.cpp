/*
 * Stores frames circularly: writes go in after the newest frame and reads take the oldest, neither
 * going past what fits or is held.
 */
#include "platform/audio/sample_ring.h"

#include <algorithm>

namespace platform {

size_t SampleRing::write(const float* interleaved, size_t frames) {
  size_t accepted = std::min(frames, freeFrames());
  for (size_t i = 0; i < accepted; ++i) {
    // With capacity 4, head 3 and count 2, the first new frame goes to slot 1.
    size_t slot = (head_ + count_ + i) % capacity();
    samples_[2 * slot] = interleaved[2 * i];
    samples_[2 * slot + 1] = interleaved[2 * i + 1];
  }
  count_ += accepted;
  return accepted;
}

size_t SampleRing::read(float* interleaved, size_t frames) {
  size_t taken = std::min(frames, count_);
  for (size_t i = 0; i < taken; ++i) {
    size_t slot = (head_ + i) % capacity();
    interleaved[2 * i] = samples_[2 * slot];
    interleaved[2 * i + 1] = samples_[2 * slot + 1];
  }
  head_ = (head_ + taken) % capacity();
  count_ -= taken;
  return taken;
}

}  // namespace platform

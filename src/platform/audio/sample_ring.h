#pragma once
// A fixed ring of stereo float frames between the game thread, which writes the blocks a generated
// sound produces ahead, and the mixer, which reads them. Callers hold the mixer's lock.

#include <cstddef>
#include <vector>

namespace platform {

class SampleRing {
 public:
  explicit SampleRing(size_t capacityFrames) : samples_(2 * capacityFrames) {}

  size_t frames() const { return count_; }
  size_t freeFrames() const { return capacity() - count_; }
  // Returns how many frames fitted.
  size_t write(const float* interleaved, size_t frames);
  // Returns how many frames were there to read.
  size_t read(float* interleaved, size_t frames);

 private:
  size_t capacity() const { return samples_.size() / 2; }
  std::vector<float> samples_;
  size_t head_ = 0;  // frame index of the oldest frame
  size_t count_ = 0;
};

}  // namespace platform

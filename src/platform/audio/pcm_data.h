#pragma once
// Decoded sound: 44.1 kHz interleaved stereo, left first, kept at 16 bits to halve the memory that
// minutes of music take. Never changes once made, so the mixer thread reads it without a lock.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PcmData {
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr float SCALE = 1.0f / 32768.0f;

  std::vector<int16_t> samples;

  size_t frames() const { return samples.size() / 2; }
  float left(size_t frame) const { return samples[2 * frame] * SCALE; }
  float right(size_t frame) const { return samples[2 * frame + 1] * SCALE; }

  // Stereo floats in -1..1, rounded to the nearest 16-bit step and clamped.
  static PcmData fromFloats(const std::vector<float>& interleaved);
};

inline double framesToMilliseconds(double frames) { return frames * 1000.0 / PcmData::SAMPLE_RATE; }
inline double millisecondsToFrames(double ms) { return ms * PcmData::SAMPLE_RATE / 1000.0; }

}  // namespace platform

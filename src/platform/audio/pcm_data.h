#pragma once
// Decoded sound: 44.1 kHz interleaved stereo, left first, kept at 16 bits to halve the memory that
// minutes of music take. Data decoded at once never changes, so the mixer thread reads it without a
// lock. Music is decoded in the background instead, into samples sized in full beforehand: frames
// below framesReady() are final, and readers read no further.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PcmData;

// Fills a PcmData's samples on a thread of its own, once asked to.
class BackgroundDecoder {
 public:
  virtual ~BackgroundDecoder() = default;
  // Starts decoding into `target` unless it has started; returns at once.
  virtual void start(PcmData& target) = 0;
  virtual size_t framesReady() const = 0;
  // Waits until `frames` frames are ready or decoding has stopped.
  virtual void waitForFrames(size_t frames) const = 0;
  // Why decoding stopped before the end; empty while it goes on or when it reached the end.
  virtual std::string error() const = 0;
};

struct PcmData {
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr float SCALE = 1.0f / 32768.0f;

  std::vector<int16_t> samples;
  // Set for data decoded in the background; it lives as long as the data.
  std::unique_ptr<BackgroundDecoder> decoder;

  size_t frames() const { return samples.size() / 2; }
  size_t framesReady() const { return decoder ? decoder->framesReady() : frames(); }
  float left(size_t frame) const { return samples[2 * frame] * SCALE; }
  float right(size_t frame) const { return samples[2 * frame + 1] * SCALE; }
  // For background data: decoding starts with the first playback or extraction.
  void startDecoding() const;

  // Stereo floats in -1..1, rounded to the nearest 16-bit step and clamped.
  static PcmData fromFloats(const std::vector<float>& interleaved);
};

inline double framesToMilliseconds(double frames) { return frames * 1000.0 / PcmData::SAMPLE_RATE; }
inline double millisecondsToFrames(double ms) { return ms * PcmData::SAMPLE_RATE / 1000.0; }

}  // namespace platform

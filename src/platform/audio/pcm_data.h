#pragma once
// Decoded sound: 44.1 kHz interleaved stereo, left first, kept at 16 bits. A sound decoded at once
// holds all its samples, which never change, so the mixer thread reads them without a lock. Music is
// streamed instead: a FrameStream decodes it on a thread of its own a little ahead of where each
// playback reads, and lets go of what they have all passed, so a loop of minutes holds a few seconds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The frames of a streamed sound, decoded around the places its readers read.
class FrameStream {
 public:
  // Where one playback or extraction reads: the frames from `next` on are kept decoded, and, when
  // `next` nears the end, those from `restart` on (the next pass of a loop; the end for none). A
  // playback that cannot be heard (its volume at nought) needs none decoded while it stays so.
  class Reader {
   public:
    virtual ~Reader() = default;
    virtual void moveTo(size_t next, size_t restart, bool heard = true) = 0;
  };

  virtual ~FrameStream() = default;
  virtual size_t frames() const = 0;
  // Decoding starts with the first reader; the frames stay decoded while a reader needs them.
  virtual std::unique_ptr<Reader> reader(size_t next, size_t restart) = 0;
  // Writes stereo floats of up to `frames` frames from `start` on, as far as they are decoded now;
  // returns how many it wrote.
  virtual size_t copy(float* out, size_t start, size_t frames) const = 0;
  // Waits until the frames from `start` on, up to `frames` of them, are decoded, or decoding has
  // stopped.
  virtual void waitFor(size_t start, size_t frames) const = 0;
  // The frames decoded and held now.
  virtual size_t framesHeld() const = 0;
  // Why decoding met a fault (the frames it could not give are silent); empty when it met none.
  virtual std::string error() const = 0;
};

struct PcmData {
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr float SCALE = 1.0f / 32768.0f;

  std::vector<int16_t> samples;  // a sound decoded at once
  std::unique_ptr<FrameStream> stream;  // a streamed sound

  size_t frames() const { return stream ? stream->frames() : samples.size() / 2; }
  // The frames decoded and held now: all of them for a sound decoded at once.
  size_t framesHeld() const { return stream ? stream->framesHeld() : frames(); }
  // Writes stereo floats of up to `frames` frames from `start` on, as far as they are decoded now.
  size_t copy(float* out, size_t start, size_t frames) const;

  // Stereo floats in -1..1, rounded to the nearest 16-bit step and clamped.
  static PcmData fromFloats(const std::vector<float>& interleaved);
};

// 16-bit interleaved stereo samples as floats in -1..1.
void samplesToFloats(const int16_t* samples, size_t frames, float* out);

inline double framesToMilliseconds(double frames) { return frames * 1000.0 / PcmData::SAMPLE_RATE; }
inline double millisecondsToFrames(double ms) { return ms * PcmData::SAMPLE_RATE / 1000.0; }

}  // namespace platform

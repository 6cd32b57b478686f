#pragma once
// A sound asset at 44.1 kHz stereo: decoded once at load (effects), or streamed (music: decoded in
// the background just ahead of where it plays). Starting it gives a channel; its frames can be
// extracted as stereo 32-bit floats, left first (8 bytes a frame).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PcmData;
class SoundChannel;

class Sound {
  struct Passkey {};

 public:
  // None when the file cannot be read or decoded; the trace says why.
  static std::shared_ptr<Sound> load(const std::string& path);
  // Reads the file's header now and streams it from its first playback on: for music, whose minutes
  // would hold up the frame that loads them and take tens of megabytes decoded. None when the header
  // is bad.
  static std::shared_ptr<Sound> stream(const std::string& path);
  // Decodes the files side by side; an entry is none where its file failed.
  static std::vector<std::shared_ptr<Sound>> loadAll(const std::vector<std::string>& paths);
  // From interleaved stereo floats in -1..1 (stored at 16 bits, like decoded sounds).
  static std::shared_ptr<Sound> fromFrames(const std::vector<float>& interleaved);

  Sound(Passkey, std::shared_ptr<const PcmData> pcm);

  // Plays from `startMs`, `repeats` times over (counts below 1 play once); the end notice follows
  // the last pass. None once the sound is closed.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int repeats = 1) const;
  // Appends up to `frames` frames from `startFrame` on to `target`; returns how many it appended.
  size_t extract(std::vector<float>& target, size_t frames, size_t startFrame) const;

  size_t frames() const;
  // Frames decoded and held now: all of them for a sound decoded at load; for a streamed one, those
  // around where it plays.
  size_t framesDecoded() const;
  double length() const;  // milliseconds
  // Releases the decoded frames; playbacks already going play on.
  void close();

 private:
  // A fault the background decoder met, traced once from the game thread.
  void reportDecodingFault() const;

  std::shared_ptr<const PcmData> pcm_;
  mutable bool faultReported_ = false;
};

}  // namespace platform

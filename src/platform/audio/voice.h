#pragma once
// One playback inside the mixer: where its frames come from, its gains and its levels. The mixer
// thread and the game thread share a voice under the mixer's lock; the fields marked "game thread"
// are only ever touched there.

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/audio/pcm_data.h"
#include "platform/audio/sample_ring.h"

namespace platform {

class GeneratedSound;
class SoundChannel;

// Unity-gain stereo frames for one voice.
class VoiceSource {
 public:
  virtual ~VoiceSource() = default;
  // Writes up to `frames` frames into `out`; fewer only when the source has nothing more to give.
  virtual size_t read(float* out, size_t frames) = 0;
  // The playback has reached its end: an end notice is due.
  virtual bool finished() const = 0;
  virtual double positionMs() const = 0;
};

// A decoded sound played from a start frame, `passes` times over. After its last pass it can go
// straight on from a continuation frame, to the end and again, while its end notice waits to be
// handled, so that a loop restarted by the notice's handler carries on without a gap.
class AssetSource : public VoiceSource {
 public:
  AssetSource(std::shared_ptr<const PcmData> pcm, size_t startFrame, int passes);
  // Takes over a continuation: plays on from `cursor`, passes restarting at `startFrame`.
  AssetSource(std::shared_ptr<const PcmData> pcm, size_t startFrame, int passes, size_t cursor);

  size_t read(float* out, size_t frames) override;
  bool finished() const override { return finished_; }
  double positionMs() const override;

  const std::shared_ptr<const PcmData>& pcm() const { return pcm_; }
  void continueAt(size_t frame) { continuation_ = frame; }
  // Where a continuation started and where it has got to, once the last pass has ended.
  std::optional<size_t> continuationStart() const { return finished_ ? continuation_ : std::nullopt; }
  size_t cursor() const { return cursor_; }
  // Waits until the next `frames` frames of a streamed sound are decoded (on the null device, whose
  // mix the game thread makes: its ticks then hear what a sound card would).
  void awaitFrames(size_t frames) const;
  // Goes on by `frames` frames as read() would, without reading them: for a playback at nought
  // volume, whose streamed frames then need not be decoded.
  void skip(size_t frames);

 private:
  void settle();
  // Where the playback goes on after the end: the next pass or the continuation; the end for none.
  size_t restartFrame() const;

  std::shared_ptr<const PcmData> pcm_;
  size_t startFrame_;
  int passesLeft_;
  size_t cursor_;
  std::optional<size_t> continuation_;
  bool finished_ = false;
  bool exhausted_ = false;  // nothing more to read
  std::unique_ptr<FrameStream::Reader> reader_;  // for a streamed sound; goes before its stream
};

// Frames that a generated sound wrote ahead, read from its ring.
class StreamSource : public VoiceSource {
 public:
  static constexpr size_t RING_FRAMES = 16384;

  StreamSource() : ring_(RING_FRAMES) {}
  size_t read(float* out, size_t frames) override;
  bool finished() const override { return inputEnded_ && ring_.frames() == 0; }
  double positionMs() const override { return framesToMilliseconds(static_cast<double>(played_)); }

  SampleRing& ring() { return ring_; }
  // The generator answered a request with nothing: play out what is buffered, then end.
  void endInput() { inputEnded_ = true; }
  bool inputEnded() const { return inputEnded_; }
  size_t framesWritten() const { return written_; }
  size_t write(const float* interleaved, size_t frames);

 private:
  SampleRing ring_;
  size_t played_ = 0;
  size_t written_ = 0;
  bool inputEnded_ = false;
};

struct Voice {
  explicit Voice(std::unique_ptr<VoiceSource> source) : source(std::move(source)) {}

  std::unique_ptr<VoiceSource> source;
  float gainLeft = 1;
  float gainRight = 1;
  float peakLeft = 0;  // over the last buffer mixed, after the gains
  float peakRight = 0;
  bool live = false;     // mixed from the next buffer on; a voice starts when the tick commits it
  bool removed = false;  // stopped, or its end was handled: the mixer has let it go
  bool endTaken = false;  // its end was handed to the game thread

  // Game thread.
  std::weak_ptr<SoundChannel> channel;
  std::weak_ptr<GeneratedSound> generator;
};

}  // namespace platform

#pragma once
// The audio platform: the mixer, where its output goes, and the game thread's side of playback.
//
// Until openDevice() finds a sound card, the mix goes to a null device that the ticks advance by
// FRAMES_PER_TICK frames (1/30 s) each: headless runs hear nothing but keep time exactly, and the
// mix can be written to a WAV file. Without a sound card the game runs the same way, silent.
//
// The frame loop calls tick() once per tick. It, in this order:
//   1. dispatches the end notices of playbacks that ended since the last tick;
//   2. raises the sample-data requests of generated sounds that need frames;
//   3. makes the playbacks started since the last tick audible, with their volume and pan as set;
//   4. on the null device, mixes the tick's frames (and writes them to the WAV file).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GeneratedSound;
class Mixer;
class SdlAudioOutput;
class SoundChannel;
class WavWriter;
struct PcmData;
struct Voice;

class AudioSystem {
 public:
  static constexpr size_t FRAMES_PER_TICK = 1470;

  static AudioSystem& instance();
  ~AudioSystem();

  // Plays through the sound card. Without one, says so in the trace and stays on the null device.
  bool openDevice();
  bool usesDevice() const { return device_ != nullptr; }
  // Writes the null device's mix to a WAV file from now on. False (and a trace line) when the file
  // cannot be created or a sound card is in use.
  bool recordTo(const std::string& wavPath);

  // Completes the WAV file being recorded and stops recording; false (errno says why) when it
  // could not be written in full, and then no file is left.
  bool finishRecording();

  void tick();
  // The frames the null device mixed at the last tick, interleaved stereo.
  const std::vector<float>& lastTickMix() const { return tickMix_; }

  // Stops every playback, closes the sound card and finishes the WAV file; the system is back on
  // an unrecorded null device (at shutdown, and between tests).
  void shutdown();

  // For Sound and GeneratedSound.
  std::shared_ptr<SoundChannel> startSound(const std::shared_ptr<const PcmData>& pcm, size_t startFrame, int repeats);
  std::shared_ptr<SoundChannel> startStream(const std::shared_ptr<GeneratedSound>& generator);

 private:
  friend class Context;
  AudioSystem();
  std::shared_ptr<SoundChannel> channelFor(const std::shared_ptr<Voice>& voice);
  std::shared_ptr<SoundChannel> adoptContinuation(const std::shared_ptr<const PcmData>& pcm, size_t startFrame,
                                                  int repeats);
  void dispatchEnds();
  void requestSampleData();
  void feed(Voice& voice, GeneratedSound& generator);
  void advanceNullDevice();

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<SdlAudioOutput> device_;
  std::unique_ptr<WavWriter> recorder_;
  std::vector<float> tickMix_;
  // Ended playbacks whose notices are being dispatched; their continuations can be taken over.
  std::vector<std::shared_ptr<Voice>> endsInHand_;
};

}  // namespace platform

#pragma once
// One playable sound of the game: a sound asset with the channel of its latest playback, its own
// volume and pan, and a kind (music or effect) that ties it to one of the registry's two switches.
// It plays once or in a loop, pauses and resumes, reports its levels and calls back at the end of
// every playback. It can also play its asset at another pitch and speed, resampled block by block
// into a generated sound. Screens fade music by tweening "volume".
//
// Tracks are owned by shared_ptr: the end and sample-data listeners hold them weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/sound_transform.h"
#include "platform/events/event_dispatcher.h"
#include "platform/tween/tweenable.h"

namespace platform {
class GeneratedSound;
class SampleDataEvent;
class Sound;
class SoundChannel;
}  // namespace platform

namespace odelia {

class SoundList;

struct SoundLevels {
  double left = 0;
  double right = 0;
};

class SoundTrack : public platform::Tweenable, public std::enable_shared_from_this<SoundTrack> {
 public:
  using CompleteCallback = std::function<void(SoundTrack&)>;
  static constexpr int BLOCK_SIZE = 3072;  // frames written per sample-data request
  // Rates above this are taken as this: a block never reads more than a few hundred thousand frames.
  static constexpr double MAX_PITCH_RATE = 64;
  static constexpr const char* NULL_CHANNEL = "We have a null sound channel!";

  // Without a sound the track is empty: no channel, silent, and an effect. `registry` holds the
  // switches that gate it; none means SoundList::singleton().
  explicit SoundTrack(std::shared_ptr<platform::Sound> sound = nullptr, bool type = true,
                      CompleteCallback complete = {}, SoundList* registry = nullptr);

  void play(bool resume = false);
  void playFrom(int position);
  void loop(int loopPosition = 0, bool resume = false);
  void pause();
  void stop();
  void cleanup();
  void pitchPlay(uint32_t startOffset = 0, uint32_t endMargin = 0);

  double volume() const { return volume_; }
  void setVolume(double volume);
  double pan() const { return pan_; }
  void setPan(double pan);
  double pitchRate() const { return pitchRate_; }
  void setPitchRate(double rate);
  bool type() const { return type_; }
  void setType(bool type) { type_ = type; }
  void setOnComplete(CompleteCallback complete) { complete_ = std::move(complete); }
  const std::shared_ptr<platform::Sound>& sound() const { return sound_; }

  double position() const;
  std::optional<SoundLevels> levels() const;
  double leftLevel() const;
  double rightLevel() const;
  double peak() const;

  bool isLoop = false;
  bool isPlaying = false;

  std::optional<double> numericProperty(const std::string& name) const override;
  bool setNumericProperty(const std::string& name, double value) override;

 private:
  const SoundList& registry() const;
  bool switchOn() const;
  bool gateOpen() const { return sound_ && switchOn(); }
  void start(int fromMs);
  void updateChannel();
  void soundHandler();
  void sampleData(platform::SampleDataEvent& request);
  const platform::Listener& endListener();
  const platform::Listener& sampleListener();

  std::shared_ptr<platform::Sound> sound_;
  std::shared_ptr<platform::SoundChannel> channel_;
  std::optional<platform::SoundTransform> transform_;
  int pos_ = 0;  // resume position, ms
  double volume_ = 1;
  double pan_ = 0;
  CompleteCallback complete_;
  bool type_;
  int loopPos_ = 0;
  SoundList* registry_;
  platform::Listener endListener_;
  platform::Listener sampleListener_;

  // Pitch playback.
  std::shared_ptr<platform::GeneratedSound> pitchSound_;
  std::vector<float> target_;  // the frames extracted for the block in hand; reused
  double position_ = 0;        // read position in the asset, frames
  double pitchRate_ = 0;
  uint32_t startOffset_ = 0;   // frames
  uint32_t endMargin_ = 0;     // frames
};

}  // namespace odelia

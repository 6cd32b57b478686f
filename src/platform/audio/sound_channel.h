#pragma once
// The handle of one playback: its position, its levels, its volume and pan, and an end notice
// (Event::SOUND_COMPLETE) dispatched on the game thread at the tick after the playback ended.
// A stopped channel sends no end notice. A default-made channel is idle: it never played, reports
// position 0 and silent levels, and keeps the transform it is given.
//
// Tweens can drive "volume" and "pan".

#include <memory>
#include <optional>

#include "platform/audio/sound_transform.h"
#include "platform/events/event_dispatcher.h"
#include "platform/tween/tweenable.h"

namespace platform {

class Mixer;
struct Voice;

class SoundChannel : public EventDispatcher, public Tweenable {
 public:
  SoundChannel() = default;
  SoundChannel(std::shared_ptr<Voice> voice, std::weak_ptr<Mixer> mixer);

  // Milliseconds from the start of the sound (from the start of the stream for a generated sound).
  double position() const;
  // Peak levels of the last mixed buffer, after volume and pan, 0 to 1.
  double leftPeak() const;
  double rightPeak() const;

  const SoundTransform& soundTransform() const { return transform_; }
  void setSoundTransform(const SoundTransform& transform);

  void stop();
  // When this playback of a sound reaches its end, it goes straight on from `ms` until its end
  // notice has been handled. A start of the same sound from `ms` made by a handler of that notice
  // takes the playback over, so a loop restarted there has no gap; otherwise it stops.
  void continueAt(double ms);

  std::optional<double> numericProperty(const std::string& name) const override;
  bool setNumericProperty(const std::string& name, double value) override;

 private:
  std::shared_ptr<Voice> voice_;
  std::weak_ptr<Mixer> mixer_;
  SoundTransform transform_;
};

}  // namespace platform

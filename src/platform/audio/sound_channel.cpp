/*
 * Gives the game thread control of one voice that the mixer shares. Methods that reach the voice
 * first turn the weak mixer pointer into a strong one; apart from stop(), which leaves the work to
 * the mixer, they then hold its lock while they touch the voice. With no mixer, as in a
 * default-made channel, the voice pointer is not followed at all.
 */
#include "platform/audio/sound_channel.h"

#include <cmath>

#include "platform/audio/mixer.h"

namespace platform {

SoundChannel::SoundChannel(std::shared_ptr<Voice> voice, std::weak_ptr<Mixer> mixer)
    : voice_(std::move(voice)), mixer_(std::move(mixer)) {}

double SoundChannel::position() const {
  auto mixer = mixer_.lock();
  if (!mixer) return 0;
  Mixer::Lock guard = mixer->lock();
  return voice_->source->positionMs();
}

double SoundChannel::leftPeak() const {
  auto mixer = mixer_.lock();
  if (!mixer) return 0;
  Mixer::Lock guard = mixer->lock();
  return voice_->peakLeft;
}

double SoundChannel::rightPeak() const {
  auto mixer = mixer_.lock();
  if (!mixer) return 0;
  Mixer::Lock guard = mixer->lock();
  return voice_->peakRight;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
  transform_ = transform;
  auto mixer = mixer_.lock();
  if (!mixer) return;
  Mixer::Lock guard = mixer->lock();
  // Volume 0.8 with pan 0.5 gives 0.4 on the left and 0.8 on the right.
  voice_->gainLeft = static_cast<float>(transform_.leftGain());
  voice_->gainRight = static_cast<float>(transform_.rightGain());
}

void SoundChannel::stop() {
  if (auto mixer = mixer_.lock()) mixer->remove(voice_);
}

void SoundChannel::continueAt(double ms) {
  auto mixer = mixer_.lock();
  if (!mixer) return;
  Mixer::Lock guard = mixer->lock();
  // A generated sound has another source type, so for it the cast gives null and nothing happens.
  if (auto* asset = dynamic_cast<AssetSource*>(voice_->source.get()))
    asset->continueAt(static_cast<size_t>(std::llround(millisecondsToFrames(std::max(ms, 0.0)))));
}

std::optional<double> SoundChannel::numericProperty(const std::string& name) const {
  if (name == "volume") return transform_.volume;
  if (name == "pan") return transform_.pan;
  return std::nullopt;
}

bool SoundChannel::setNumericProperty(const std::string& name, double value) {
  SoundTransform next = transform_;
  if (name == "volume")
    next.volume = value;
  else if (name == "pan")
    next.pan = value;
  else
    return false;
  setSoundTransform(next);
  return true;
}

}  // namespace platform

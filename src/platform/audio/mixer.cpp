/*
 * Holds the playing voices and sums them into one stereo buffer. A voice is added silent, goes
 * live at commit() or through replace(), and stays listed after its source finishes until it is
 * removed. That gap lets the game thread collect the end and swap in a continuation without losing
 * the place. Public methods take the lock themselves, so callers must not hold it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Mixer::add(std::shared_ptr<Voice> voice) {
  Lock guard = lock();
  voices_.push_back(std::move(voice));
}

void Mixer::commit() {
  Lock guard = lock();
  for (const auto& voice : voices_) voice->live = true;
}

void Mixer::replace(const std::shared_ptr<Voice>& previous, std::shared_ptr<Voice> next) {
  Lock guard = lock();
  next->live = true;
  auto at = std::find(voices_.begin(), voices_.end(), previous);
  // If the old voice was removed meanwhile, the new one simply joins the end of the list.
  if (at == voices_.end()) {
    voices_.push_back(std::move(next));
    return;
  }
  // Marks the old voice as gone for holders of its pointer, and clears its peaks because it will
  // not be mixed again.
  previous->removed = true;
  previous->peakLeft = previous->peakRight = 0;
  *at = std::move(next);
}

void Mixer::remove(const std::shared_ptr<Voice>& voice) {
  Lock guard = lock();
  removeLocked(voice);
}

// The caller holds the lock. Removing a voice that has already been replaced is harmless, as erase
// then finds nothing.
void Mixer::removeLocked(const std::shared_ptr<Voice>& voice) {
  voice->removed = true;
  voice->peakLeft = voice->peakRight = 0;
  std::erase(voices_, voice);
}

void Mixer::removeAll() {
  Lock guard = lock();
  for (const auto& voice : voices_) voice->removed = true;
  voices_.clear();
}

void Mixer::mix(float* out, size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  Lock guard = lock();
  // Grows but never shrinks, so repeated calls of the same size do not allocate.
  if (scratch_.size() < 2 * frames) scratch_.resize(2 * frames);
  for (const auto& voice : voices_)
    if (voice->live) mixVoice(*voice, out, frames);
  // Clamped after the whole sum: voices at 0.8 and 0.7 add up to 1.5 and come out as 1.
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::awaitStreams(size_t frames) const {
  Lock guard = lock();
  // Muted sounds are left out because mixVoice() skips them without reading.
  for (const auto& voice : voices_)
    if (auto* asset = dynamic_cast<const AssetSource*>(voice->source.get()); asset && voice->live && heard(*voice))
      asset->awaitFrames(frames);
}

bool Mixer::heard(const Voice& voice) { return voice.gainLeft != 0 || voice.gainRight != 0; }

void Mixer::mixVoice(Voice& voice, float* out, size_t frames) {
  // A decoded sound at nought volume adds nothing: it only goes on, and its music is not decoded.
  if (auto* asset = dynamic_cast<AssetSource*>(voice.source.get()); asset && !heard(voice)) {
    // The position still advances, so a muted sound ends when it would have ended aloud.
    asset->skip(frames);
    voice.peakLeft = voice.peakRight = 0;
    return;
  }
  // The source may deliver fewer frames than asked; the rest of the buffer gets nothing from this
  // voice. Generated sounds are read even when muted.
  size_t got = voice.source->read(scratch_.data(), frames);
  float peakLeft = 0;
  float peakRight = 0;
  for (size_t i = 0; i < got; ++i) {
    float left = scratch_[2 * i] * voice.gainLeft;
    float right = scratch_[2 * i + 1] * voice.gainRight;
    out[2 * i] += left;
    out[2 * i + 1] += right;
    peakLeft = std::max(peakLeft, std::abs(left));
    peakRight = std::max(peakRight, std::abs(right));
  }
  // Peaks are taken after the gain and capped at full scale, like the mix.
  voice.peakLeft = std::min(peakLeft, 1.0f);
  voice.peakRight = std::min(peakRight, 1.0f);
}

std::vector<std::shared_ptr<Voice>> Mixer::takeEndsDue() {
  Lock guard = lock();
  std::vector<std::shared_ptr<Voice>> due;
  for (const auto& voice : voices_)
    if (voice->source->finished() && !voice->endTaken) {
      // The finished voice stays listed, so this flag keeps its end from being reported twice.
      voice->endTaken = true;
      due.push_back(voice);
    }
  return due;
}

std::vector<std::shared_ptr<Voice>> Mixer::streamsTakingInput() const {
  Lock guard = lock();
  std::vector<std::shared_ptr<Voice>> streams;
  // Returns a copy of the pointers, so the caller can dispatch events with the lock released.
  for (const auto& voice : voices_)
    if (auto* stream = dynamic_cast<StreamSource*>(voice->source.get()); stream && !stream->inputEnded())
      streams.push_back(voice);
  return streams;
}

}  // namespace platform

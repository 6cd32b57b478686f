#pragma once
// A registry of the tests' own on the null device, with sounds of distinct frames.

#include "platform/audio/audio_test_support.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace sound_test {

using namespace audio_test;

constexpr double TICK_MS = 1000.0 / 30;

inline double framesToMs(size_t frames) { return frames * 1000.0 / 44100; }

class SoundTest : public NullDeviceTest {
 protected:
  // `ms` milliseconds of distinct frames, at half scale so that a few of them sum without clipping.
  static std::shared_ptr<platform::Sound> soundOf(double ms) {
    return platform::Sound::fromFrames(scaled(distinctFrames(static_cast<size_t>(ms * 44.1)), 0.5f, 0.5f));
  }

  std::shared_ptr<odelia::SoundTrack> music(const std::string& name, double ms, double volume = 1) {
    return registry.addSound(soundOf(ms), name, true, volume);
  }
  std::shared_ptr<odelia::SoundTrack> effect(const std::string& name, double ms, double volume = 1) {
    return registry.addSound(soundOf(ms), name, false, volume);
  }

  static bool silent(const std::vector<float>& mix) { return sameFrames(mix, silence(mix.size() / 2)); }

  odelia::SoundList registry;
};

}  // namespace sound_test

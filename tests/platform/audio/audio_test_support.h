#pragma once
// Playback on the null device, tick by tick, with the trace captured: what the tests of the audio
// platform and of the sound registry share.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound.h"
#include "platform/trace.h"
#include "platform/tween/tween.h"

namespace audio_test {

constexpr size_t TICK = platform::AudioSystem::FRAMES_PER_TICK;

// Stereo frames that differ from each other and between the sides: frame k is (s, -s/2) with s a
// sine of period 97 frames, so shifts, repeats and swapped sides all show.
inline std::vector<float> distinctFrames(size_t frames) {
  std::vector<float> out;
  for (size_t k = 0; k < frames; ++k) {
    auto s = static_cast<float>(0.8 * std::sin(2 * M_PI * static_cast<double>(k) / 97.0) + 0.01);
    out.push_back(s);
    out.push_back(-s / 2);
  }
  return out;
}

// The frames a sound holds, as its extract gives them.
inline std::vector<float> framesOf(const platform::Sound& sound, size_t start = 0, size_t count = SIZE_MAX) {
  std::vector<float> out;
  sound.extract(out, count, start);
  return out;
}

inline std::vector<float> silence(size_t frames) { return std::vector<float>(2 * frames, 0.0f); }

inline std::vector<float> concat(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline std::vector<float> scaled(std::vector<float> frames, float left, float right) {
  for (size_t i = 0; i < frames.size(); i += 2) {
    frames[i] *= left;
    frames[i + 1] *= right;
  }
  return frames;
}

// A test on the null device of its own runtime context, which sees the trace while it runs.
class NullDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = platform::Trace::setSink([this](const std::string& line) { trace.push_back(line); });
  }
  void TearDown() override { platform::Trace::setSink(previousSink_); }

  // Runs ticks and returns what the null device mixed in them.
  std::vector<float> ticks(size_t count) {
    std::vector<float> mix;
    for (size_t i = 0; i < count; ++i) {
      platform::AudioSystem::instance().tick();
      const auto& last = platform::AudioSystem::instance().lastTickMix();
      mix.insert(mix.end(), last.begin(), last.end());
    }
    return mix;
  }

  std::vector<std::string> trace;

 private:
  platform::Trace::Sink previousSink_;
};

// Frames [from, from + count) of a mix.
inline std::vector<float> slice(const std::vector<float>& mix, size_t from, size_t count) {
  return {mix.begin() + 2 * from, mix.begin() + 2 * (from + count)};
}

// Compares frame by frame and names the first frame that differs.
inline testing::AssertionResult sameFrames(const std::vector<float>& actual, const std::vector<float>& expected,
                                           float tolerance = 1e-6f) {
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << actual.size() / 2 << " frames, expected " << expected.size() / 2;
  for (size_t i = 0; i < actual.size(); ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance)
      return testing::AssertionFailure() << "frame " << i / 2 << (i % 2 ? " right" : " left") << ": " << actual[i]
                                         << ", expected " << expected[i];
  return testing::AssertionSuccess();
}

}  // namespace audio_test

#include <gtest/gtest.h>

#include <cmath>

#include "sound/sound_test_support.h"

namespace {

using namespace sound_test;
using odelia::SoundTrack;

constexpr size_t BLOCK = SoundTrack::BLOCK_SIZE;

// What a pitch stream should sound: output frame i reads the asset at i * rate, between two frames.
std::vector<float> resampled(const std::vector<float>& source, double rate, size_t frames) {
  std::vector<float> out;
  size_t sourceFrames = source.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    double p = i * rate;
    auto j = static_cast<size_t>(p);
    float a = static_cast<float>(p - j);
    for (int side = 0; side < 2; ++side) {
      float from = source[2 * std::min(j, sourceFrames - 1) + side];
      float to = source[2 * std::min(j + 1, sourceFrames - 1) + side];
      out.push_back(from + a * (to - from));
    }
  }
  return out;
}

class Pitch : public SoundTest {
 protected:
  // Starts pitch playback at `rate` and returns what the first `ticks` ticks mixed.
  std::vector<float> play(SoundTrack& track, double rate, size_t tickCount) {
    track.pitchPlay();
    track.setPitchRate(rate);
    return ticks(tickCount);
  }
};

struct RateCase {
  double rate;
};

class PitchRates : public Pitch, public testing::WithParamInterface<RateCase> {};

// At rate 1 the stream reproduces the asset; at 0.5 every source frame gives two output frames, the
// second halfway to the next; at 2 every other source frame is used, twice as fast.
TEST_P(PitchRates, ResampleTheAssetAcrossBlocks) {
  const double rate = GetParam().rate;
  auto sound = soundOf(1000);
  auto track = registry.addSound(sound, "pitch", false);
  std::vector<float> mix = play(*track, rate, 10);  // 14700 frames: nearly five blocks
  EXPECT_TRUE(sameFrames(mix, resampled(framesOf(*sound), rate, 10 * TICK), 2e-6f));
}

INSTANTIATE_TEST_SUITE_P(Rates, PitchRates, testing::Values(RateCase{1}, RateCase{0.5}, RateCase{2}));

// Near the end a block computes G / r frames from the G frames it could extract and fills the rest
// of its 3072 frames with silence; later blocks are silent, and the stream never ends by itself.
TEST_F(Pitch, AtTheEndOfTheAssetTheBlockRunsOutIntoSilence) {
  const size_t sourceFrames = 2 * BLOCK + 1000;
  auto sound = platform::Sound::fromFrames(scaled(distinctFrames(sourceFrames), 0.5f, 0.5f));
  auto track = registry.addSound(sound, "short", false);
  std::vector<float> mix = play(*track, 2, 8);  // the asset lasts 3.33 blocks of 2 x 3072 frames
  // Block 2 starts at frame 6144 and gets G = 7144 - 6144 = 1000 frames: 500 output frames.
  size_t heard = BLOCK + 500;
  EXPECT_TRUE(sameFrames(slice(mix, 0, heard), resampled(framesOf(*sound), 2, heard), 2e-6f));
  EXPECT_TRUE(sameFrames(slice(mix, heard, 8 * TICK - heard), silence(8 * TICK - heard)));
  EXPECT_TRUE(track->isPlaying);
}

TEST_F(Pitch, UntilARateIsSetEveryBlockRepeatsTheFirstFrame) {
  auto sound = soundOf(200);
  auto track = registry.addSound(sound, "still", false);
  track->pitchPlay();
  std::vector<float> mix = ticks(3);
  std::vector<float> first = framesOf(*sound, 0, 1);
  std::vector<float> expected;
  for (size_t i = 0; i < 3 * TICK; ++i) expected.insert(expected.end(), first.begin(), first.end());
  EXPECT_TRUE(sameFrames(mix, expected));
}

TEST_F(Pitch, AnEndMarginWrapsTheReadPositionBackToTheStartOffset) {
  const size_t sourceFrames = 4 * BLOCK;
  auto sound = platform::Sound::fromFrames(scaled(distinctFrames(sourceFrames), 0.5f, 0.5f));
  auto track = registry.addSound(sound, "wrapped", false);
  track->pitchPlay(100, 2 * BLOCK);
  track->setPitchRate(1);
  std::vector<float> mix = ticks(12);  // blocks 0..5
  // Block 3 starts past 4 x 3072 - 6144: it plays its own frames, and the next block reads from
  // 100 + 3072.
  std::vector<float> source = framesOf(*sound);
  std::vector<float> expected = concat({slice(source, 0, 4 * BLOCK), slice(source, 100 + BLOCK, 12 * TICK - 4 * BLOCK)});
  EXPECT_TRUE(sameFrames(mix, expected));
}

TEST_F(Pitch, StopEndsThePitchStreamAndTheSwitchGatesIt) {
  auto track = registry.addSound(soundOf(1000), "gated", false);
  registry.isSoundPlaying = false;
  track->pitchPlay();
  EXPECT_FALSE(track->isPlaying);
  registry.isSoundPlaying = true;
  track->pitchPlay();
  track->setPitchRate(1);
  ticks(2);
  track->stop();
  EXPECT_TRUE(silent(ticks(3)));
  track->pitchPlay();  // the same stream serves again
  track->setPitchRate(1);
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*track->sound(), 0, TICK)));
}

}  // namespace

/*
 * Plays made sounds through tracks on the null device and compares the mix, tick by tick, with the
 * exact frames expected. Because the frames of a sound are distinct, a match proves the position
 * as well as the loudness. Most tests register a track, start it, pull mix with ticks() and then
 * check the track's own state. Two parameterised suites cover the switches that let a start
 * through and the volume and pan a new channel takes.
 */
#include <gtest/gtest.h>

#include "platform/audio/sound_channel.h"
#include "sound/sound_test_support.h"

namespace {

using namespace sound_test;
using odelia::SoundTrack;

class Track : public SoundTest {};

enum class Start { Play, PlayFrom, Loop };

struct GateCase {
  bool music;
  bool musicOn;
  bool effectsOn;
  Start start;
  // Expected both as sound in the mix and as the values of isPlaying and isLoop after the start.
  bool heard;
};

class Gate : public SoundTest, public testing::WithParamInterface<GateCase> {};

// A start goes ahead only while the switch of the track's own kind is on.
TEST_P(Gate, OpensOnlyForTheSwitchOfTheTracksKind) {
  const GateCase& c = GetParam();
  auto track = registry.addSound(soundOf(1000), "sound", c.music);
  registry.isMusicPlaying = c.musicOn;
  registry.isSoundPlaying = c.effectsOn;
  // Set by hand before the start, so that a shut gate has a flag to clear and an open one has a
  // flag to leave alone.
  track->isLoop = true;
  switch (c.start) {
    case Start::Play: track->play(); break;
    case Start::PlayFrom: track->playFrom(100); break;
    case Start::Loop: track->loop(); break;
  }
  EXPECT_EQ(track->isPlaying, c.heard);
  EXPECT_EQ(track->isLoop, c.heard) << "a shut gate clears isLoop; an open one leaves it";
  EXPECT_EQ(silent(ticks(1)), !c.heard);
}

// Six of the eight rows have just one switch on, so a gate that read the wrong kind's switch would
// fail.
INSTANTIATE_TEST_SUITE_P(
    Switches, Gate,
    testing::Values(GateCase{true, true, false, Start::Play, true}, GateCase{true, false, true, Start::Play, false},
                    GateCase{false, false, true, Start::Play, true}, GateCase{false, true, false, Start::Play, false},
                    GateCase{true, false, true, Start::PlayFrom, false}, GateCase{false, true, false, Start::Loop, false},
                    GateCase{true, true, true, Start::Loop, true}, GateCase{false, true, true, Start::PlayFrom, true}));

TEST_F(Track, AnEmptyTrackIsSilentAndOnlyTracesWhatNeedsAChannel) {
  SoundTrack empty;
  EXPECT_FALSE(empty.type());
  empty.play();
  empty.loop();
  empty.playFrom(10);
  EXPECT_FALSE(empty.isPlaying);
  EXPECT_TRUE(trace.empty());
  empty.pause();
  empty.stop();
  empty.setVolume(0.5);
  // The whole trace is compared: one message each from pause(), stop() and setVolume(), and none
  // from the three starts.
  EXPECT_EQ(trace, std::vector<std::string>(3, SoundTrack::NULL_CHANNEL));
  EXPECT_EQ(empty.volume(), 1);
  EXPECT_EQ(empty.position(), 0);
  EXPECT_EQ(empty.levels(), std::nullopt);
  EXPECT_EQ(empty.peak(), 0);
  EXPECT_TRUE(silent(ticks(2)));
}

TEST_F(Track, TwoPlaysInQuickSuccessionOverlap) {
  auto sound = soundOf(1000);
  auto track = registry.addSound(sound, "twice", false);
  track->play();
  ticks(2);
  track->play();
  std::vector<float> mix = ticks(1);
  // The first play has already given two ticks, so in the third it stands at frame 2 * TICK while
  // the second play is at frame 0.
  std::vector<float> first = framesOf(*sound, 2 * TICK, TICK);
  std::vector<float> second = framesOf(*sound, 0, TICK);
  for (size_t i = 0; i < first.size(); ++i) first[i] += second[i];
  EXPECT_TRUE(sameFrames(mix, first));
}

TEST_F(Track, PauseThenResumeGoesOnFromThePausedMillisecondAndPlayStartsOver) {
  auto sound = soundOf(2000);
  auto track = registry.addSound(sound, "paused", false);
  track->play();
  ticks(3);
  track->pause();
  EXPECT_FALSE(track->isPlaying);
  EXPECT_TRUE(silent(ticks(2)));
  track->play(true);
  // Three ticks were heard before the pause: 3 * 1000 / 30 = 100 ms, or 100 * 44.1 = 4410 frames.
  // The two silent ticks must not count.
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*sound, 4410, TICK))) << "100 ms in";
  track->play();
  ticks(1);
  EXPECT_NEAR(track->position(), TICK_MS, 1e-9) << "play() starts from 0";
}

TEST_F(Track, ALoopRestartsFromItsLoopPositionAndCallsBackAfterEveryPass) {
  auto sound = soundOf(1000);
  auto track = registry.addSound(sound, "loop", false);
  std::vector<int> passEnds;  // the tick of each callback
  // The callback captures this by reference, so the loop below must count with this very variable.
  int tick = 0;
  track->setOnComplete([&](SoundTrack& ended) {
    EXPECT_EQ(&ended, track.get());
    passEnds.push_back(tick);
  });
  track->loop(800);
  std::vector<float> mix;
  for (tick = 1; tick <= 45; ++tick) {  // 1.5 s of passes of 200 ms, the first one too
    std::vector<float> one = ticks(1);
    mix.insert(mix.end(), one.begin(), one.end());
  }
  std::vector<float> expected;
  // 800 ms is frame 800 * 44.1 = 35280, which leaves 8820 of the 44100 frames, or six ticks, for a
  // pass.
  std::vector<float> pass = framesOf(*sound, 35280);
  while (expected.size() < mix.size()) expected.insert(expected.end(), pass.begin(), pass.end());
  // 45 ticks hold seven and a half passes, so the last whole pass is cut to length.
  expected.resize(mix.size());
  EXPECT_TRUE(sameFrames(mix, expected)) << "seamless, from 800 ms at every end";
  EXPECT_EQ(passEnds, (std::vector<int>{7, 13, 19, 25, 31, 37, 43})) << "every 200 ms (6 ticks), on the next tick";
  EXPECT_TRUE(track->isLoop && track->isPlaying);
}

TEST_F(Track, StopRewindsBothPositions) {
  auto sound = soundOf(2000);
  auto track = registry.addSound(sound, "stopped", false);
  track->loop(500);
  ticks(3);
  track->stop();
  EXPECT_FALSE(track->isPlaying || track->isLoop);
  EXPECT_TRUE(silent(ticks(1)));
  track->loop(0, true);
  // A position left from the first loop, 500 ms at its start or 600 ms after three ticks, would
  // show here.
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*sound, 0, TICK)));
}

struct NewChannelCase {
  double volume;
  double pan;
  // The gain expected on each side, volume times pan: a pan of -0.5 keeps the left whole and
  // halves the right.
  float left;
  float right;
};

class NewChannels : public SoundTest, public testing::WithParamInterface<NewChannelCase> {};

// Volume and pan set before a start apply to the channel it makes.
TEST_P(NewChannels, TakeTheTracksVolumeAndPan) {
  const NewChannelCase& c = GetParam();
  auto sound = soundOf(1000);
  auto track = registry.addSound(sound, "panned", false, c.volume);
  track->setPan(c.pan);
  track->play();
  EXPECT_TRUE(sameFrames(ticks(1), scaled(framesOf(*sound, 0, TICK), c.left, c.right)));
  EXPECT_NEAR(track->leftLevel(), 0.405 * c.left, 1e-3);
  EXPECT_NEAR(track->rightLevel(), 0.2025 * c.right, 1e-3);
  // The peak is the mean of both sides: at volume 0.3, (0.1215 + 0.06075) / 2 is about 0.091.
  EXPECT_NEAR(track->peak(), (0.405 * c.left + 0.2025 * c.right) / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Settings, NewChannels,
                         testing::Values(NewChannelCase{1, 0, 1, 1}, NewChannelCase{0.3, 0, 0.3f, 0.3f},
                                         NewChannelCase{1, -0.5, 1, 0.5f}, NewChannelCase{0.5, 1, 0, 0.5f},
                                         NewChannelCase{0, 0, 0, 0}));

TEST_F(Track, AVolumeOfOneLeavesANewChannelAtItsDefault) {
  auto track = effect("plain", 1000);
  track->play();
  ticks(1);
  EXPECT_EQ(track->volume(), 1);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Track, ATweenOfVolumeChangesTheMixAtEveryStep) {
  auto track = music("faded", 3000, 0);
  track->loop();
  platform::TweenVars vars;
  vars.properties = {{"volume", 0.2}};
  vars.ease = nullptr;
  platform::Tween::to(track, 1.0, vars);
  std::vector<double> levels;
  for (int i = 0; i < 30; ++i) {
    // The clock moves before the mix is pulled, so each level already has that step's volume.
    platform::Tween::advanceClock(1.0 / 30);
    ticks(1);
    levels.push_back(track->leftLevel());
  }
  // Index 14 is read after 15 of the 30 steps; without an ease that is half-way, a volume of 0.1.
  EXPECT_NEAR(levels[14], 0.405 * 0.1, 1e-3);
  EXPECT_NEAR(levels[29], 0.405 * 0.2, 1e-3);
  EXPECT_DOUBLE_EQ(track->volume(), 0.2);
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]) << "step " << i;
}

TEST_F(Track, APitchRateIsNeverNegative) {
  SoundTrack track(soundOf(100));
  // Both ends are clamped: -2 becomes 0 and 1e9 becomes MAX_PITCH_RATE, while rates between them
  // are kept.
  for (auto [rate, stored] : std::vector<std::pair<double, double>>{{-2, 0}, {0.5, 0.5}, {2, 2}, {1e9, SoundTrack::MAX_PITCH_RATE}}) {
    track.setPitchRate(rate);
    EXPECT_EQ(track.pitchRate(), stored) << rate;
  }
}

}  // namespace

/*
 * Plays sounds through channels on the null device and compares the mix, position, peaks and end
 * notices with values worked out from the source frames. Time moves only when a test runs ticks,
 * so each result can be pinned to a tick. A playback that ends inside one tick has its notice
 * delivered in the next, before that tick is mixed. The looping tests depend on that order.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/sound_channel.h"
#include "platform/events/event.h"

namespace {

using namespace audio_test;
using platform::Event;
using platform::SoundChannel;

// Keeps the listeners and their counters for as long as the test runs, so tests can watch end
// notices through a plain int reference.
class Playback : public NullDeviceTest {
 protected:
  // A sound of `frames` distinct frames, exactly as the mixer will read them.
  std::shared_ptr<platform::Sound> soundOf(size_t frames) { return platform::Sound::fromFrames(distinctFrames(frames)); }

  // Counts the end notices of a channel.
  int& countEnds(SoundChannel& channel) {
    // The count has its own heap allocation, so the returned reference stays valid when a further
    // call makes the vector of counts grow.
    auto count = std::make_shared<int>(0);
    listeners_.push_back(platform::makeListener([count](Event&) { ++*count; }));
    counts_.push_back(count);
    channel.addEventListener(Event::SOUND_COMPLETE, listeners_.back());
    return *count;
  }

 private:
  std::vector<platform::Listener> listeners_;
  std::vector<std::shared_ptr<int>> counts_;
};

TEST_F(Playback, AStartIsHeardFromTheNextTickFromItsPositionAndReportsIt) {
  auto sound = soundOf(3 * TICK);
  auto channel = sound->play(1000.0 * TICK / 44100);  // one tick's worth in
  EXPECT_EQ(channel->position(), 1000.0 * TICK / 44100);
  std::vector<float> mix = ticks(2);
  EXPECT_TRUE(sameFrames(mix, framesOf(*sound, TICK, 2 * TICK)));
  // One tick skipped and two played make three ticks of 1470 frames, which is 100 ms.
  EXPECT_DOUBLE_EQ(channel->position(), 3000.0 * TICK / 44100);
}

TEST_F(Playback, TheEndNoticeComesOnTheTickAfterTheEndAndOnlyOnce) {
  // Half a tick is 735 frames, so the sound ends in the middle of the first mix and the rest must
  // be silent.
  auto sound = soundOf(TICK / 2);
  auto channel = sound->play();
  int& ends = countEnds(*channel);
  std::vector<float> mix = ticks(1);
  EXPECT_EQ(ends, 0) << "the notice waits for the game thread's next tick";
  EXPECT_TRUE(sameFrames(mix, concat({framesOf(*sound), silence(TICK - TICK / 2)})));
  ticks(3);
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(channel->position(), sound->length());
}

TEST_F(Playback, ARepeatCountPlaysThePassesBackToBackBeforeTheEndNotice) {
  auto sound = soundOf(400);
  // The start position applies to each pass, not just the first: 300 frames three times give 900,
  // which fits in one tick.
  auto channel = sound->play(1000.0 * 100 / 44100, 3);  // frames 100..399, three times
  int& ends = countEnds(*channel);
  std::vector<float> pass = framesOf(*sound, 100);
  std::vector<float> mix = ticks(1);
  EXPECT_TRUE(sameFrames(slice(mix, 0, 900), concat({pass, pass, pass})));
  EXPECT_TRUE(sameFrames(slice(mix, 900, TICK - 900), silence(TICK - 900)));
  ticks(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(Playback, TwoStartsOfOneSoundSoundTogether) {
  // Halved so that the two playbacks add up to a peak of about 0.81. At full level the sum would
  // reach 1.62, beyond full scale.
  auto sound = platform::Sound::fromFrames(scaled(distinctFrames(2 * TICK), 0.5f, 0.5f));
  auto first = sound->play();
  auto second = sound->play();
  std::vector<float> mix = ticks(1);
  EXPECT_TRUE(sameFrames(mix, scaled(framesOf(*sound, 0, TICK), 2, 2)));
}

// The volume and pan to set, with the factor expected on each side.
struct TransformCase {
  double volume;
  double pan;
  float left;
  float right;
};

class Transforms : public Playback, public testing::WithParamInterface<TransformCase> {};

// Volume and pan set right after the start are in place from the first frame heard, and the
// levels report the peaks after them.
TEST_P(Transforms, ScaleEachSideAndItsPeak) {
  const TransformCase& c = GetParam();
  auto sound = soundOf(2 * TICK);
  auto channel = sound->play();
  channel->setSoundTransform({c.volume, c.pan});
  std::vector<float> mix = ticks(1);
  std::vector<float> heard = framesOf(*sound, 0, TICK);
  EXPECT_TRUE(sameFrames(mix, scaled(heard, c.left, c.right)));
  // The source peaks at 0.8 + 0.01 = 0.81 on the left and at half that on the right. Its period of
  // 97 frames fits many times into a tick, so the peak is reached in the first one.
  EXPECT_NEAR(channel->leftPeak(), 0.81 * c.left, 1e-3);
  EXPECT_NEAR(channel->rightPeak(), 0.405 * c.right, 1e-3);
}

// Panning lowers the side it moves away from and leaves the other at the volume: volume 0.5 with
// pan 0.5 gives 0.5 * (1 - 0.5) = 0.25 left and 0.5 right.
INSTANTIATE_TEST_SUITE_P(VolumeAndPan, Transforms,
                         testing::Values(TransformCase{1, 0, 1, 1}, TransformCase{0.5, 0, 0.5, 0.5},
                                         TransformCase{1, -1, 1, 0}, TransformCase{1, 1, 0, 1},
                                         TransformCase{0.5, 0.5, 0.25, 0.5}, TransformCase{0, 0, 0, 0}));

TEST_F(Playback, AStoppedChannelFallsSilentAtOnceAndSendsNoNotice) {
  // Ten frames remain after the first tick, so without the stop the sound would end, and send its
  // notice, within the ticks that follow.
  auto sound = soundOf(TICK + 10);
  auto channel = sound->play();
  int& ends = countEnds(*channel);
  ticks(1);
  double at = channel->position();
  channel->stop();
  EXPECT_TRUE(sameFrames(ticks(3), silence(3 * TICK)));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(channel->position(), at);
  EXPECT_EQ(channel->leftPeak(), 0);
}

TEST_F(Playback, AnIdleChannelKeepsItsTransformAndReportsNothing) {
  // This channel was never started by a sound, so each call has to cope with having no playback
  // behind it.
  SoundChannel idle;
  idle.setSoundTransform({0.25, -0.5});
  idle.stop();
  EXPECT_EQ(idle.soundTransform().volume, 0.25);
  EXPECT_EQ(idle.soundTransform().pan, -0.5);
  EXPECT_EQ(idle.position(), 0);
  EXPECT_EQ(idle.leftPeak(), 0);
  EXPECT_EQ(idle.rightPeak(), 0);
}

// A loop restarted by the end notice's handler goes on without a gap: the continuation keeps the
// frames coming while the notice waits for the tick.
TEST_F(Playback, ALoopRestartedByItsEndNoticeHasNoGap) {
  auto sound = soundOf(3000);
  const double loopMs = 1000.0 * 1000 / 44100;
  std::shared_ptr<SoundChannel> current;
  // Declared before the listener because the two refer to each other: the listener calls start,
  // and start registers the listener on each new channel.
  std::function<void(double)> start;
  auto restart = platform::makeListener([&](Event&) { start(loopMs); });
  start = [&](double fromMs) {
    current = sound->play(fromMs);
    // Set anew on each channel, as every pass needs its own continuation to cover the wait for its
    // notice.
    current->continueAt(loopMs);
    current->addEventListener(Event::SOUND_COMPLETE, restart);
  };
  start(0);
  // The first pass ends 60 frames into the third tick, and the continuation fills the other 1410.
  // The channel started by the notice must therefore go on from frame 2410, not from the loop
  // start at 1000.
  std::vector<float> mix = ticks(6);  // 8820 frames: 3000, then passes of 2000
  std::vector<float> pass = framesOf(*sound, 1000);
  std::vector<float> expected = framesOf(*sound);
  while (expected.size() < mix.size()) expected.insert(expected.end(), pass.begin(), pass.end());
  // The passes overshoot to 3000 + 3 * 2000 = 9000 frames, so the surplus is cut to match the mix.
  expected.resize(mix.size());
  EXPECT_TRUE(sameFrames(mix, expected));
}

TEST_F(Playback, AContinuationNobodyTakesOverStopsAtTheNotice) {
  auto sound = soundOf(TICK / 2);
  auto channel = sound->play();
  channel->continueAt(0);
  std::vector<float> first = ticks(1);
  // The continuation fills the second half of the tick in which the sound ended. With no handler
  // to start a new playback, the next tick is already silent.
  EXPECT_TRUE(sameFrames(slice(first, TICK / 2, TICK - TICK / 2), framesOf(*sound, 0, TICK - TICK / 2)));
  EXPECT_TRUE(sameFrames(ticks(2), silence(2 * TICK)));
}

TEST_F(Playback, TweensDriveAChannelsVolume) {
  auto sound = soundOf(40 * TICK);
  auto channel = sound->play();
  platform::TweenVars vars;
  vars.properties = {{"volume", 0}};
  // With no ease function the volume falls in a straight line, which the halfway check relies on.
  vars.ease = nullptr;
  platform::Tween::to(channel, 1.0, vars);
  std::vector<double> levels;
  // One step more than the 30 that make a second, so rounding in the sum of thirtieths cannot
  // leave the tween short of its end.
  for (int i = 0; i < 31; ++i) {
    // The clock moves before the tick, so the mix and its peak already use the new volume.
    platform::Tween::advanceClock(1.0 / 30);
    ticks(1);
    levels.push_back(channel->leftPeak());
  }
  // Index 14 follows 15 steps, half a second in, where the volume is 0.5 and the peak about 0.405.
  EXPECT_NEAR(levels[14], 0.81 * 0.5, 0.03);
  EXPECT_EQ(levels[30], 0);
  EXPECT_EQ(channel->soundTransform().volume, 0);
}

}  // namespace

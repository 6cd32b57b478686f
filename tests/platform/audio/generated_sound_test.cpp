/*
 * Plays sounds whose samples are supplied by a listener on request, and checks when requests come,
 * what they report and how the sound ends. A generator answers each request with the next block of
 * a known ramp and logs the position it was told. The tests compare the mix with the same ramp
 * computed directly, so a lost, repeated or reordered block shows up as a differing frame.
 */
#include "platform/audio/generated_sound.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/sound_channel.h"
#include "platform/events/event.h"

namespace {

using namespace audio_test;
using platform::Event;
using platform::GeneratedSound;
using platform::SampleDataEvent;

// A generator that writes blocks of a counting ramp, or nothing once `blocksLeft` runs out.
class RampGenerator {
 public:
  // The listener captures this, so a generator must stay where it was built and must not be copied
  // while its sound can still ask.
  RampGenerator(size_t blockFrames, int blocks) : blockFrames_(blockFrames), blocksLeft_(blocks) {
    sound->addEventListener(SampleDataEvent::SAMPLE_DATA, listener_);
  }
  // The ramp starts over every 1000 frames: frame 1250 gives 0.25.
  static float value(size_t frame) { return static_cast<float>(frame % 1000) / 1000.0f; }

  std::shared_ptr<GeneratedSound> sound = std::make_shared<GeneratedSound>();
  std::vector<double> positions;  // of the requests, in order

 private:
  // The position is logged before the block count is checked, so the request that gets an empty
  // answer is counted too.
  platform::Listener listener_ = platform::makeListenerFor<SampleDataEvent>([this](SampleDataEvent& request) {
    positions.push_back(request.position);
    if (blocksLeft_-- <= 0) return;
    for (size_t i = 0; i < blockFrames_; ++i) {
      request.data.push_back(value(written_ + i));
      request.data.push_back(-value(written_ + i));
    }
    // Carries the ramp on across blocks, so the second block of 1000 frames starts at ramp frame
    // 1000.
    written_ += blockFrames_;
  });
  size_t blockFrames_;
  int blocksLeft_;
  size_t written_ = 0;
};

// The right side is the negated left, as the generator writes it, so swapped sides would show.
std::vector<float> ramp(size_t from, size_t count) {
  std::vector<float> out;
  for (size_t k = from; k < from + count; ++k) {
    out.push_back(RampGenerator::value(k));
    out.push_back(-RampGenerator::value(k));
  }
  return out;
}

class Generated : public NullDeviceTest {};

// Requests come on the tick, ahead of what is heard, each one told how many frames came before.
TEST_F(Generated, RequestsAreRaisedAtTicksAndTheBlocksPlayInOrder) {
  // 100 blocks are 307200 frames, far beyond the 14700 that ten ticks play, so the generator does
  // not run dry here.
  RampGenerator generator(3072, 100);
  ticks(1);
  EXPECT_TRUE(generator.positions.empty()) << "nothing asked before the sound plays";
  auto channel = generator.sound->play();
  EXPECT_TRUE(generator.positions.empty()) << "requests wait for the tick";
  std::vector<float> mix = ticks(10);
  EXPECT_TRUE(sameFrames(mix, ramp(0, 10 * TICK)));
  ASSERT_GE(generator.positions.size(), 3u);
  for (size_t i = 0; i < generator.positions.size(); ++i) EXPECT_EQ(generator.positions[i], 3072.0 * i);
  // Blocks are written ahead: after a tick's mix, close to AHEAD_FRAMES frames are still to come.
  EXPECT_GE(3072 * generator.positions.size(), 10 * TICK + GeneratedSound::AHEAD_FRAMES - TICK);
  EXPECT_NEAR(channel->position(), 10 * 1000.0 / 30, 1e-9);
}

TEST_F(Generated, AnEmptyAnswerEndsTheSoundOnceTheBufferedFramesHavePlayed) {
  // Two blocks give 2000 frames. They run out in the second tick, which ends at frame 2940, so the
  // end notice arrives within the three ticks run here.
  RampGenerator generator(1000, 2);
  auto channel = generator.sound->play();
  int ends = 0;
  auto counter = platform::makeListener([&](Event&) { ++ends; });
  channel->addEventListener(Event::SOUND_COMPLETE, counter);
  std::vector<float> mix = ticks(3);
  EXPECT_TRUE(sameFrames(mix, concat({ramp(0, 2000), silence(3 * TICK - 2000)})));
  // Two requests were answered with blocks and the third with nothing.
  EXPECT_EQ(generator.positions.size(), 3u) << "no request after the empty answer";
  EXPECT_EQ(ends, 1);
}

TEST_F(Generated, AStoppedSoundIsAskedNoMore) {
  RampGenerator generator(3072, 100);
  auto channel = generator.sound->play();
  ticks(2);
  size_t asked = generator.positions.size();
  // At least 132 frames are still buffered, since whole blocks of 3072 were written and 2940
  // frames played. The silence below shows that stopping drops them.
  channel->stop();
  EXPECT_TRUE(sameFrames(ticks(5), silence(5 * TICK)));
  EXPECT_EQ(generator.positions.size(), asked);
}

}  // namespace

// Streamed music: known in length at once, decoded from its first playback on into the same frames a
// load gives, wherever it is read and round its loops, holding only a few seconds at a time; on the
// null device every tick hears it, as a sound card would.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/pcm_data.h"
#include "platform/audio/sound_channel.h"
#include "platform/events/event.h"

namespace {

using namespace audio_test;

const std::string LEFT_TONE = std::string(ODELIA_TEST_DATA) + "/audio/left_tone_44k.ogg";

class Streaming : public NullDeviceTest {};

void waitUntilDecoded(const platform::Sound& sound) {
  for (int i = 0; i < 500 && sound.framesDecoded() < sound.frames(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(Streaming, KnowsItsLengthAtOnceAndDecodesOnlyOncePlayed) {
  auto streamed = platform::Sound::stream(LEFT_TONE);
  auto loaded = platform::Sound::load(LEFT_TONE);
  ASSERT_TRUE(streamed && loaded);
  EXPECT_EQ(streamed->frames(), loaded->frames());
  EXPECT_EQ(streamed->framesDecoded(), 0u);
  ASSERT_TRUE(streamed->play());
  waitUntilDecoded(*streamed);
  ASSERT_EQ(streamed->framesDecoded(), streamed->frames());
  const std::vector<float> a = framesOf(*streamed), b = framesOf(*loaded);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2.0 / 32768) << i;  // 16 bits either way
}

TEST_F(Streaming, ExtractingWaitsForTheFramesItAsksFor) {
  auto streamed = platform::Sound::stream(LEFT_TONE);
  ASSERT_TRUE(streamed);
  EXPECT_EQ(framesOf(*streamed, 1000, 4410).size(), 2u * 4410) << "from a sound not yet decoded";
}

TEST_F(Streaming, TheNullDevicesFirstTickHearsTheStartNotSilence) {
  auto streamed = platform::Sound::stream(LEFT_TONE);
  auto loaded = platform::Sound::load(LEFT_TONE);
  ASSERT_TRUE(streamed && loaded);
  ASSERT_TRUE(streamed->play());
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*loaded, 0, TICK), 2.0f / 32768));
}

// A piece of minutes, played from its middle and round the end of a loop, gives the frames a load
// gives, and holds a few seconds decoded, not the whole.
TEST_F(Streaming, ALongPieceIsDecodedWhereItPlaysAndRoundItsLoop) {
  const std::string music = std::string(ODELIA_ASSET_DIR) + "/sounds/Music2.ogg";
  auto streamed = platform::Sound::stream(music);
  auto loaded = platform::Sound::load(music);
  ASSERT_TRUE(streamed && loaded);
  ASSERT_GT(loaded->frames(), 60u * platform::PcmData::SAMPLE_RATE);
  const size_t mostHeld = 4 * platform::PcmData::SAMPLE_RATE;
  struct Case {
    const char* what;
    size_t startFrame;
    bool loops;  // goes on from the start after the end
  };
  const size_t nearEnd = loaded->frames() - TICK / 2;
  for (const Case& c : {Case{"from the middle", loaded->frames() / 2, false}, Case{"round a loop", nearEnd, true}}) {
    SCOPED_TRACE(c.what);
    // A loop as the game plays it: the continuation carries on past the end, and the end notice's
    // handler takes it over.
    std::shared_ptr<platform::SoundChannel> channel;
    auto restart = platform::makeListener([&](platform::Event&) {
      channel = streamed->play(0);
      channel->continueAt(0);
    });
    channel = streamed->play(platform::framesToMilliseconds(static_cast<double>(c.startFrame)));
    ASSERT_TRUE(channel);
    if (c.loops) {
      channel->continueAt(0);
      channel->addEventListener(platform::Event::SOUND_COMPLETE, restart);
    }
    const std::vector<float> heard = ticks(20);
    std::vector<float> expected = framesOf(*loaded, c.startFrame, 20 * TICK);
    if (c.loops) expected = concat({expected, framesOf(*loaded, 0, 20 * TICK - expected.size() / 2)});
    EXPECT_TRUE(sameFrames(heard, expected, 2.0f / 32768));
    EXPECT_LE(streamed->framesDecoded(), mostHeld);
    channel->stop();
  }
  const size_t late = loaded->frames() - 3 * TICK;
  EXPECT_TRUE(sameFrames(framesOf(*streamed, late, 10 * TICK), framesOf(*loaded, late, 10 * TICK), 2.0f / 32768))
      << "extracting reads up to the end";
  EXPECT_LE(streamed->framesDecoded(), mostHeld);
}

// Music at nought volume (the game's other loops while one plays) goes on without being decoded,
// and is heard from where it has got to once its volume comes up.
TEST_F(Streaming, APieceAtNoughtVolumeGoesOnUndecoded) {
  const std::string music = std::string(ODELIA_ASSET_DIR) + "/sounds/Music3.ogg";
  auto streamed = platform::Sound::stream(music);
  auto loaded = platform::Sound::load(music);
  ASSERT_TRUE(streamed && loaded);
  auto channel = streamed->play();
  ASSERT_TRUE(channel);
  channel->setSoundTransform({0, 0});
  EXPECT_TRUE(sameFrames(ticks(30), silence(30 * TICK)));
  EXPECT_DOUBLE_EQ(platform::millisecondsToFrames(channel->position()), 30.0 * TICK);
  // What was decoded before the first tick muted it goes soon after.
  for (int i = 0; i < 500 && streamed->framesDecoded() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(streamed->framesDecoded(), 0u);
  channel->setSoundTransform({1, 0});
  EXPECT_TRUE(sameFrames(ticks(2), framesOf(*loaded, 30 * TICK, 2 * TICK), 2.0f / 32768));
}

TEST_F(Streaming, FilesThatCannotBeStreamedAreDecodedAtOnce) {
  auto resampled = platform::Sound::stream(std::string(ODELIA_TEST_DATA) + "/audio/mono_tone_22k.ogg");
  ASSERT_TRUE(resampled);
  EXPECT_EQ(resampled->framesDecoded(), resampled->frames()) << "other rates are decoded and resampled whole";
  EXPECT_EQ(platform::Sound::stream("/nonexistent/music.ogg"), nullptr);
  EXPECT_FALSE(trace.empty());
}

}  // namespace

// Music decoded in the background: known in length at once, decoded from its first playback on into
// the same frames a load gives, and played from its start even when the mixer asks before decoding
// has got there.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/pcm_data.h"
#include "platform/audio/sound_channel.h"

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

TEST_F(Streaming, APlaybackAheadOfDecodingHoldsItsPlaceInSilence) {
  auto streamed = platform::Sound::stream(LEFT_TONE);
  auto channel = streamed->play();
  ticks(1);
  // Whatever the first tick got, the playback went on from where decoding had got to: its position
  // never runs ahead of what was decoded.
  EXPECT_LE(platform::millisecondsToFrames(channel->position()), static_cast<double>(streamed->framesDecoded()) + 1);
}

TEST_F(Streaming, FilesThatCannotBeStreamedAreDecodedAtOnce) {
  auto resampled = platform::Sound::stream(std::string(ODELIA_TEST_DATA) + "/audio/mono_tone_22k.ogg");
  ASSERT_TRUE(resampled);
  EXPECT_EQ(resampled->framesDecoded(), resampled->frames()) << "other rates are decoded and resampled whole";
  EXPECT_EQ(platform::Sound::stream("/nonexistent/music.ogg"), nullptr);
  EXPECT_FALSE(trace.empty());
}

}  // namespace

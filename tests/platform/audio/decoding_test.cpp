/*
 * Loads small Ogg files and sounds built from raw frames, then checks the frame counts, loudness
 * and extracted samples that come out. Tones are compared by their root mean square, so the checks
 * need no exact decoded samples. Failures are observed through a null result and through the trace
 * that the base fixture captures. The parameterised suites run one body over a table of files or
 * of frame ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/audio_test_support.h"
#include "support/temp_folder.h"

namespace {

using namespace audio_test;

// Side 0 is left and 1 is right, as samples are interleaved. The sum is divided by the number of
// frames, so an empty vector gives NaN, which fails any EXPECT_NEAR.
double rms(const std::vector<float>& frames, int side) {
  double sum = 0;
  for (size_t i = side; i < frames.size(); i += 2) sum += frames[i] * frames[i];
  return std::sqrt(sum / (frames.size() / 2));
}

struct Fixture {
  const char* file;
  size_t frames;     // at 44.1 kHz
  // A sine's root mean square is its amplitude over the square root of 2, so 0.5 gives about
  // 0.354.
  double leftRms;    // a sine of amplitude 0.5
  double rightRms;
};

class DecodedFixtures : public NullDeviceTest, public testing::WithParamInterface<Fixture> {};
class Decoding : public NullDeviceTest {};

// A stereo file keeps its sides apart; a mono one at 22.05 kHz comes out as stereo at 44.1 kHz,
// lasting as long as before.
TEST_P(DecodedFixtures, ComeOutAsStereoAt44100) {
  const Fixture& fixture = GetParam();
  auto sound = platform::Sound::load(std::string(ODELIA_TEST_DATA) + "/audio/" + fixture.file);
  ASSERT_NE(sound, nullptr) << (trace.empty() ? "" : trace.front());
  EXPECT_EQ(sound->frames(), fixture.frames);
  EXPECT_NEAR(sound->length(), fixture.frames * 1000.0 / 44100, 1e-9);
  // A stretch of 100 ms from frame 2000 on ends at frame 6410, inside even the shorter fixture of
  // 8819 frames.
  std::vector<float> frames = framesOf(*sound, 2000, 4410);
  EXPECT_NEAR(rms(frames, 0), fixture.leftRms, 0.01);
  EXPECT_NEAR(rms(frames, 1), fixture.rightRms, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodedFixtures,
                         testing::Values(Fixture{"left_tone_44k.ogg", 11025, 0.5 / std::sqrt(2.0), 0},
                                         Fixture{"mono_tone_22k.ogg", 8819, 0.5 / std::sqrt(2.0), 0.5 / std::sqrt(2.0)}));

TEST_F(Decoding, UnreadableFilesGiveNoSoundAndSayWhyInTheTrace) {
  const testing_support::TempFolder folder("odelia-decoding");
  const std::string notOgg = (folder / "not_a_sound.ogg").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(notOgg) << "just text, no vorbis here";
  for (const std::string& path : {notOgg, std::string("/nonexistent/sound.ogg")}) {
    // Clearing per path makes the count of one below belong to this load alone.
    trace.clear();
    EXPECT_EQ(platform::Sound::load(path), nullptr) << path;
    ASSERT_EQ(trace.size(), 1u) << path;
    EXPECT_NE(trace.front().find(path), std::string::npos) << trace.front();
  }
}

TEST_F(Decoding, LoadingSeveralKeepsTheirOrderAndMarksFailures) {
  std::string data = std::string(ODELIA_TEST_DATA) + "/audio/";
  auto sounds = platform::Sound::loadAll({data + "mono_tone_22k.ogg", data + "missing.ogg", data + "left_tone_44k.ogg"});
  ASSERT_EQ(sounds.size(), 3u);
  // Stops the test here if either good file failed, as both are dereferenced below.
  ASSERT_TRUE(sounds[0] && sounds[2]);
  EXPECT_EQ(sounds[0]->frames(), 8819u);
  EXPECT_EQ(sounds[1], nullptr);
  EXPECT_EQ(sounds[2]->frames(), 11025u);
}

struct ExtractCase {
  size_t start;
  size_t asked;
  size_t expected;
};

class Extraction : public NullDeviceTest, public testing::WithParamInterface<ExtractCase> {};
class ClosedSound : public NullDeviceTest {};

// Extraction appends what there is from the start frame on, and never reads past the end.
TEST_P(Extraction, AppendsTheFramesThatExist) {
  const ExtractCase& c = GetParam();
  std::vector<float> source = distinctFrames(100);
  auto sound = platform::Sound::fromFrames(source);
  // Two marker samples stand in front, so an extract that overwrote the vector instead of
  // appending would show.
  std::vector<float> target{7.0f, 7.0f};
  EXPECT_EQ(sound->extract(target, c.asked, c.start), c.expected);
  ASSERT_EQ(target.size(), 2 + 2 * c.expected);
  EXPECT_EQ(target[0], 7.0f);
  for (size_t i = 0; i < 2 * c.expected; ++i)
    EXPECT_NEAR(target[2 + i], source[2 * c.start + i], 1.0 / 32768) << "sample " << i;
}

// The sound has 100 frames: asking for 10 from 95 gives 5, and a start at or past the end gives 0
// rather than an error.
INSTANTIATE_TEST_SUITE_P(Ranges, Extraction,
                         testing::Values(ExtractCase{0, 10, 10}, ExtractCase{95, 10, 5}, ExtractCase{99, 1, 1},
                                         ExtractCase{100, 4, 0}, ExtractCase{500, 4, 0}, ExtractCase{3, 0, 0}));

TEST_F(ClosedSound, AClosedSoundHasNothingToGiveAndNoChannel) {
  auto sound = platform::Sound::fromFrames(distinctFrames(100));
  sound->close();
  std::vector<float> target;
  EXPECT_EQ(sound->extract(target, 10, 0), 0u);
  EXPECT_EQ(sound->play(), nullptr);
}

}  // namespace

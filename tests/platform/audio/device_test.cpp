/*
 * Checks what happens around the mix: the fallback when no sound card opens, the WAV file recorded
 * from the null device, and the refusal to record once a device has the mix. The WAV test picks
 * header fields out of the raw bytes and compares samples with the mix returned by the ticks.
 * Recording has to start before the ticks and be shut down before the file is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/sound_channel.h"
#include "platform/events/event.h"
#include "support/temp_folder.h"

namespace {

using namespace audio_test;
using platform::AudioSystem;

class Device : public NullDeviceTest {};

// Builds the value from the highest byte down, for at most 4 bytes that must lie inside the
// vector. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

TEST_F(Device, WithoutASoundCardTheGameRunsSilentOnTicksAndSaysSoOnce) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string restore = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  bool opened = AudioSystem::instance().openDevice();
  // Put back before the assertions, since a failing ASSERT leaves the test early and later tests
  // would inherit the bad driver name.
  restore.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", restore.c_str(), 1);

  EXPECT_FALSE(opened);
  EXPECT_FALSE(AudioSystem::instance().usesDevice());
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace.front().find("silent"), std::string::npos) << trace.front();
  auto channel = platform::Sound::fromFrames(distinctFrames(TICK))->play();
  int ends = 0;
  auto counter = platform::makeListener([&](platform::Event&) { ++ends; });
  channel->addEventListener(platform::Event::SOUND_COMPLETE, counter);
  // The first tick plays the whole sound, the second delivers its end notice.
  ticks(2);
  EXPECT_EQ(ends, 1) << "playbacks still keep time and end";
}

TEST_F(Device, TheNullDeviceWritesItsMixToAWavFile) {
  const testing_support::TempFolder folder("odelia-mix");
  const std::string path = (folder / "mix.wav").string();
  ASSERT_TRUE(AudioSystem::instance().recordTo(path));
  auto sound = platform::Sound::fromFrames(distinctFrames(3 * TICK));
  auto channel = sound->play();
  // Halving the volume shows that the file holds the mix after the transform, not the source
  // frames.
  channel->setSoundTransform({0.5, 0});
  std::vector<float> mix = ticks(3);
  AudioSystem::instance().shutdown();

  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  // The header takes 44 bytes and each stereo frame 4, so three ticks of 1470 frames give 17684
  // bytes.
  ASSERT_EQ(bytes.size(), 44 + 3 * TICK * 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
  EXPECT_EQ(littleEndian(bytes, 4, 4), 36 + 3 * TICK * 4);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1u);      // integer PCM
  EXPECT_EQ(littleEndian(bytes, 22, 2), 2u);      // stereo
  EXPECT_EQ(littleEndian(bytes, 24, 4), 44100u);  // frames a second
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);     // bits a sample
  EXPECT_EQ(littleEndian(bytes, 40, 4), 3 * TICK * 4);
  // The odd step makes the checked samples alternate between left and right.
  for (size_t i = 0; i < mix.size(); i += 101) {
    // The cast brings the sign back: 0xFFFF is read as 65535 and becomes -1.
    auto sample = static_cast<int16_t>(littleEndian(bytes, 44 + 2 * i, 2));
    EXPECT_NEAR(sample / 32767.0, mix[i], 1.0 / 32767) << "sample " << i;
  }
}

TEST_F(Device, ASoundCardMixIsNotRecorded) {
  // The test runs with SDL's dummy driver, which takes the mix on its own thread.
  if (!AudioSystem::instance().openDevice()) GTEST_SKIP() << "no audio driver at all here";
  // Drops whatever opening the device wrote, so the single line counted below comes from the
  // refused recording.
  trace.clear();
  const testing_support::TempFolder folder("odelia-mix");
  EXPECT_FALSE(AudioSystem::instance().recordTo((folder / "never.wav").string()));
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace

/*
 * Checks the registration of the game's six sounds and the sound files themselves. The tests on
 * the fixture fill its registry through the game's own calls and look at each track's state, and
 * at the mix when starting muted. The other two bypass the registry and read the files under the
 * repository root, measuring the decoded music and comparing file hashes with the records kept
 * beside the sounds.
 */
#include "sound/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/audio/sound.h"
#include "sound/sound_test_support.h"

namespace {

using namespace sound_test;
namespace fs = std::filesystem;

// The root is the asset folder's parent, because the records name their inputs by paths relative
// to it.
const fs::path REPO = fs::path(ODELIA_ASSET_DIR).parent_path();
// The order matters: tests index the registry's tracks by it and take the first three as music.
const std::vector<std::string> GAME_SOUNDS{"Music", "Music2", "Music3", "Click", "Cling", "CollectCoin"};

class GameSounds : public SoundTest {};

TEST_F(GameSounds, RegisterInOrderWithTheirKindsAndVolumesAndTheMusicLooping) {
  odelia::registerGameSounds(registry);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // trace.
  EXPECT_TRUE(trace.empty()) << trace.front();
  EXPECT_EQ(registry.instanceVector, GAME_SOUNDS);
  // All three music tracks loop at once, but the first two start at volume 0.
  const std::vector<double> volumes{0, 0, 0.2, 0.3, 0.1, 0.2};
  for (size_t i = 0; i < GAME_SOUNDS.size(); ++i) {
    const auto& track = registry.soundVector[i];
    bool music = i < 3;
    ASSERT_NE(track->sound(), nullptr) << GAME_SOUNDS[i];
    EXPECT_EQ(track->type(), music) << GAME_SOUNDS[i];
    EXPECT_EQ(track->volume(), volumes[i]) << GAME_SOUNDS[i];
    EXPECT_EQ(track->isLoop, music) << GAME_SOUNDS[i];
    EXPECT_EQ(track->isPlaying, music) << GAME_SOUNDS[i];
    if (music)
      EXPECT_GE(track->sound()->length(), 60000) << GAME_SOUNDS[i] << " loops for a minute or more";
    else
      EXPECT_LE(track->sound()->length(), 1000) << GAME_SOUNDS[i] << " is short";
  }
}

TEST_F(GameSounds, StartingMutedLeavesTheMusicForTheMusicButtonToStart) {
  // Muting has to come before registration, which otherwise leaves the music tracks already
  // looping.
  odelia::muteAtStart(registry);
  odelia::registerGameSounds(registry);
  EXPECT_FALSE(registry.isMusicPlaying || registry.isSoundPlaying);
  EXPECT_TRUE(silent(ticks(2)));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(registry.soundVector[i]->isLoop);
    EXPECT_EQ(registry.soundVector[i]->sound()->framesDecoded(), 0u) << "music it does not play is not decoded";
  }
  // Without a click event each switch flips its own state; both are off here, so both go on and
  // the waiting loops start.
  registry.handleGlobalChange();
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(registry.soundVector[i]->isLoop && registry.soundVector[i]->isPlaying);
}

uint64_t fnv1a64(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  uint64_t hash = 0xCBF29CE484222325ull;
  // The cast keeps bytes from 0x80 up from being sign-extended, which would disturb the hash's
  // upper bits.
  for (auto byte = std::istreambuf_iterator<char>(file); byte != std::istreambuf_iterator<char>(); ++byte)
    hash = (hash ^ static_cast<unsigned char>(*byte)) * 0x100000001B3ull;
  return hash;
}

// The music loops are mastered loud enough for laptop speakers at the game's volume of 0.2,
// without clipping, and in stereo: each instrument has its place, so the channels differ.
TEST(GeneratedSounds, TheMusicIsMasteredLoudInStereoWithoutClipping) {
  for (const char* name : {"Music", "Music2", "Music3"}) {
    SCOPED_TRACE(name);
    auto sound = platform::Sound::load((REPO / "assets" / "sounds" / (std::string(name) + ".ogg")).string());
    ASSERT_NE(sound, nullptr);
    std::vector<float> frames;
    ASSERT_EQ(sound->extract(frames, sound->frames(), 0), sound->frames());
    double sum = 0, left = 0, right = 0, both = 0, peak = 0;
    // Samples are interleaved, left then right, so frames.size() counts both channels and the mean
    // square below is per sample.
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
      const double l = frames[i], r = frames[i + 1];
      sum += l * l + r * r;
      left += l * l;
      right += r * r;
      both += l * r;
      peak = std::max({peak, std::abs(l), std::abs(r)});
    }
    // Ten times the log of the mean square equals twenty times that of the RMS: -14 dB is an RMS
    // of about 0.2.
    const double rmsDb = 10 * std::log10(sum / static_cast<double>(frames.size()));
    EXPECT_NEAR(rmsDb, -14, 1) << "RMS in dBFS";
    EXPECT_LT(20 * std::log10(peak), -1) << "peak in dBFS";
    // Identical channels would give 1. A silent channel gives 0/0, and the comparison with NaN
    // fails too.
    EXPECT_LT(both / std::sqrt(left * right), 0.9) << "the left and right channels' correlation";
  }
}

// Every sound is the output of its tool: the record beside it names the note data or synthesizer
// it came from with their hashes, and the sound's own hash. Run tools/music/render.py or
// tools/effects/synth.py after changing one of them.
TEST(GeneratedSounds, MatchTheInputsRecordedBesideThem) {
  for (const std::string& name : GAME_SOUNDS) {
    fs::path sound = REPO / "assets" / "sounds" / (name + ".ogg");
    std::ifstream record(sound.string() + ".inputs");
    ASSERT_TRUE(record) << "no record beside " << sound;
    bool listsItself = false;
    int inputs = 0;
    for (std::string line; std::getline(record, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string kind, hash, path;
      fields >> kind >> hash >> path;
      // ASSERT stops here on an unknown kind, before the hash is parsed as hexadecimal.
      ASSERT_EQ(kind, "fnv1a64") << line;
      ASSERT_TRUE(fs::exists(REPO / path)) << path << ", named in the record of " << name;
      EXPECT_EQ(std::stoull(hash, nullptr, 16), fnv1a64(REPO / path))
          << path << " changed since " << name << ".ogg was made; run its tool again";
      // Paths are compared as spelled, so the record must write the sound's path exactly as it is
      // built above.
      listsItself = listsItself || REPO / path == sound;
      ++inputs;
    }
    EXPECT_TRUE(listsItself) << name;
    EXPECT_GE(inputs, 2) << name << ": the sound and what it was made from";
  }
}

}  // namespace

#include "sound/game_sounds.h"

#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/os/asset_path.h"
#include "sound/sound_track.h"

namespace odelia {

namespace {

struct Registration {
  const char* name;
  double volume;
};

// In the order of registration: the music first, then the effects.
const std::vector<Registration> MUSIC{{"Music", 0}, {"Music2", 0}, {"Music3", 0.2}};
const std::vector<Registration> EFFECTS{{"Click", 0.3}, {"Cling", 0.1}, {"CollectCoin", 0.2}};

std::string pathOf(const Registration& sound) { return platform::assetPath(std::string("sounds/") + sound.name + ".ogg"); }

// Effects are decoded at once (they are short); music only as it plays, in the background.
std::vector<std::shared_ptr<SoundTrack>> add(SoundList& registry, const std::vector<Registration>& sounds, bool music) {
  std::vector<std::shared_ptr<platform::Sound>> loaded;
  if (music) {
    for (const Registration& sound : sounds) loaded.push_back(platform::Sound::stream(pathOf(sound)));
  } else {
    std::vector<std::string> paths;
    for (const Registration& sound : sounds) paths.push_back(pathOf(sound));
    loaded = platform::Sound::loadAll(paths);
  }
  std::vector<std::shared_ptr<SoundTrack>> tracks;
  for (size_t i = 0; i < sounds.size(); ++i)
    tracks.push_back(registry.addSound(loaded[i], sounds[i].name, music, sounds[i].volume));
  return tracks;
}

}  // namespace

void registerGameSounds(SoundList& registry) {
  const auto music = add(registry, MUSIC, true);
  // The effects are decoded before the music's background decoding starts, which would otherwise
  // share a one-core machine with it in this very tick.
  add(registry, EFFECTS, false);
  for (const auto& track : music) track->loop();
}

void muteAtStart(SoundList& registry) {
  registry.stopMusic();
  registry.stopSounds();
}

}  // namespace odelia

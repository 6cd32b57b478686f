#pragma once
// The registry of the game's sounds, addressed by name, and the two switches that gate every
// start: music on or off, effects on or off. Both are on at launch; the music button of every
// screen flips both together. Music is chosen by fading the volumes of three looping tracks.

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Event;
class Sound;
}  // namespace platform

namespace odelia {

class SoundTrack;

class SoundList {
 public:
  // The game's one registry, made on first use.
  static SoundList& singleton();
  // Tests make registries of their own; the game uses singleton().
  SoundList() = default;
  SoundList(const SoundList&) = delete;
  SoundList& operator=(const SoundList&) = delete;

  // Registers the sound under the name, or finds the track already registered there (which keeps
  // its first sound and kind); either way sets the track's volume. `type` is true for music.
  std::shared_ptr<SoundTrack> addSound(std::shared_ptr<platform::Sound> sound, const std::string& name,
                                       bool type = true, double volume = 1);
  // The registered track, or a fresh silent one that is not registered.
  std::shared_ptr<SoundTrack> getSound(const std::string& name) const;

  // Music off: every music track paused (or, with pause false, stopped and rewound).
  void stopMusic(bool pause = true);
  // Music on, only when it is off: every music track loops from 0, starting where it paused when
  // `resume` is true.
  void playMusic(bool resume = true);
  // Effects off: every effect stops at once. Effects on restarts none of them.
  void stopSounds();
  void playSounds();

  // Click handlers in the form clip buttons call, given the click or nothing.
  void changeMusicStatus(const platform::Event* click = nullptr);
  void changeSoundsStatus(const platform::Event* click = nullptr);
  // The music button's handler: on its frame 1 (sound on until this click) turns everything off,
  // on any other frame turns everything on. Without a click, toggles each switch by its own state.
  void handleGlobalChange(const platform::Event* click = nullptr);
  // Plays the roll-over sound unless it is playing.
  void mouseOver(const platform::Event* click = nullptr);

  bool isMusicPlaying = true;
  bool isSoundPlaying = true;
  double musicVolume = 1;  // master factors, multiplied into a track's volume when it is set
  double soundVolume = 1;
  std::string overSound = "Over";
  std::vector<std::string> instanceVector;                // names, in order of registration
  std::vector<std::shared_ptr<SoundTrack>> soundVector;  // their tracks, in the same order

 private:
  template <class Action>
  void forEachTrackOfKind(bool music, Action action) const;
};

}  // namespace odelia

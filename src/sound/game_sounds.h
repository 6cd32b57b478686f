#pragma once
// The six sounds of the game, registered when the game clip is built. The three music tracks start
// looping at once and loop for the whole run; each screen picks what is heard by fading their
// volumes: "Music" the playful theme of the searches and the care games, "Music2" the romantic
// theme of the dress-up screens, "Music3" the driving theme of the title and the races.

#include "sound/sound_list.h"

namespace odelia {

// Loads assets/sounds/NAME.ogg for each sound (a file that fails leaves a silent track and a trace
// line) and registers them in the game's order.
void registerGameSounds(SoundList& registry = SoundList::singleton());

// Starts the run with music and effects off (--mute); call it before registerGameSounds. The
// music button turns both on, and the three tracks then loop from their beginnings.
void muteAtStart(SoundList& registry = SoundList::singleton());

}  // namespace odelia

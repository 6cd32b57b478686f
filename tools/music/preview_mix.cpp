// Renders what a player hears on a short walk through the game, headless, into a WAV file: the
// title and a race on the driving theme with coins, a search with sparkles on the playful theme,
// then the wardrobe on the romantic theme, each reached by the screens' five-second cross-fade,
// with button clicks throughout. For listening to the mix and measuring it.
//
//   preview_mix OUT.wav [TICKS]      (30 ticks a second; 900 by default)

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/context.h"
#include "platform/trace.h"
#include "platform/tween/tween.h"
#include "sound/game_sounds.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace {

using odelia::SoundList;

// The screens' music selection: over 5 seconds, linear, one theme up to 0.2 and the others to 0.
void crossFadeTo(const std::string& theme) {
  for (const char* name : {"Music", "Music2", "Music3"}) {
    platform::TweenVars vars;
    vars.properties = {{"volume", name == theme ? 0.2 : 0.0}};
    vars.ease = nullptr;
    platform::Tween::to(SoundList::singleton().getSound(name), 5, vars);
  }
}

void play(const std::string& effect) { SoundList::singleton().getSound(effect)->play(); }

// What happens at which second.
const std::multimap<double, std::function<void()>>& walk() {
  static const std::multimap<double, std::function<void()>> events = [] {
    std::multimap<double, std::function<void()>> at;
    for (double s : {1.0, 3.0, 4.0, 10.0, 14.0, 20.0, 22.0, 24.5, 27.0}) at.emplace(s, [] { play("Click"); });
    at.emplace(4.0, [] { crossFadeTo("Music3"); });
    for (double s = 5; s < 9.6; s += 0.5) at.emplace(s, [] { play("CollectCoin"); });
    at.emplace(10.0, [] { crossFadeTo("Music"); });
    for (double s : {15.5, 17.0, 18.5}) at.emplace(s, [] { play("Cling"); });
    at.emplace(20.0, [] { crossFadeTo("Music2"); });
    return at;
  }();
  return events;
}

}  // namespace

int main(int argc, char* argv[]) {
  platform::Context context;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: preview_mix OUT.wav [TICKS]\n";
    return 2;
  }
  platform::Trace::toStandardError();
  auto& audio = platform::AudioSystem::instance();
  if (!audio.recordTo(argv[1])) return 1;
  odelia::registerGameSounds();
  const long ticks = argc == 3 ? std::atol(argv[2]) : 900;
  auto next = walk().begin();
  for (long tick = 0; tick < ticks; ++tick) {
    for (; next != walk().end() && next->first * 30 <= static_cast<double>(tick); ++next) next->second();
    platform::Tween::advanceClock(1.0 / 30);
    audio.tick();
  }
  audio.shutdown();
  return 0;
}

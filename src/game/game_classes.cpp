/*
 * Fills the process-wide class registry with a factory under each class name, so that symbols can
 * be built from names. The single function registers the shell and shared classes itself, then
 * hands over to one function per part of the game for the rest. Classes with several variants get
 * one name per variant, and each factory remembers which variant to build.
 */
#include "game/game_classes.h"

#include "care/care_classes.h"
#include "core/grown_ups_gate.h"
#include "core/keyboard_focus.h"
#include "core/movie_button.h"
#include "dressup/dressup_classes.h"
#include "platform/library/symbol_library.h"
#include "promo/promo_clips.h"
#include "race/race_classes.h"
#include "search/search_classes.h"
#include "shell/credits.h"
#include "shell/game.h"
#include "shell/main_flash.h"
#include "shell/menu_panel.h"
#include "shell/mission_markers.h"
#include "shell/preloader_splash.h"
#include "shell/thumb_button.h"
#include "shell/titlescreen.h"
#include "shell/transition.h"
#include "shell/transition_animation.h"

namespace odelia {

void registerGameClasses() {
  auto& registry = platform::ClassRegistry::instance();
  registry.define<MainFlash>("MainFlash");
  registry.define<Game>("Game");
  registry.define<PreloaderSplash>("PreloaderSplash");
  registry.define<MenuPanel>("MenuPanel");
  registry.define<Titlescreen>("Titlescreen");
  registry.define<Credits>("Credits");
  registry.define<FlashTransition>("FlashTransition");
  using Kind = TransitionAnimation::Kind;
  // One C++ class stands behind four names. The factory copies kind, because the loop variable is
  // gone by the time a clip is built.
  for (Kind kind : {Kind::A, Kind::B, Kind::C, Kind::D})
    registry.define(TransitionAnimation::CLASS_NAMES[static_cast<int>(kind)],
                    [kind] { return std::make_shared<TransitionAnimation>(kind); });
  registry.define<MovieButton>("MovieButton");
  registry.define<MovieButtonCheck>("MovieButtonCheck");
  registry.define<MovieButtonDisabled>("MovieButtonDisabled");
  registry.define<GrownUpsGate>("GrownUpsGate");
  registry.define<KeyboardFocus>("KeyboardFocus");
  // Here the factory keeps a reference to the element, so the elements of kinds() have to outlive
  // the registry's use of them.
  for (const ThumbButton::Kind& kind : ThumbButton::kinds())
    registry.define(kind.className, [&kind] { return std::make_shared<ThumbButton>(kind); });
  registry.define<MissionPicture>("MissionPicture");
  registry.define<MissionMarker>("MissionMarker");
  registerPromoClasses();
  registerRaceClasses();
  registerCareClasses();
  registerSearchClasses();
  registerDressupClasses();
}

}  // namespace odelia

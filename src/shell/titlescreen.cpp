/*
 * Wires the play and credits buttons, shrinks the buttons named in the pop-in table and grows them
 * back through a delayed call. Both click handlers pass a variant to the transition, because on
 * leaving the title it is the caller's variant that chooses the transition frame.
 */
#include "shell/titlescreen.h"

#include <utility>

#include "core/const.h"
#include "platform/tween/tween.h"
#include "shell/game.h"
#include "shell/transition.h"

namespace odelia {

namespace {

constexpr double POP_IN_AFTER = 0.5;
constexpr double POP_SECONDS = 0.5;

// Each button starts its pop-in this many seconds after the pop-in begins.
constexpr std::pair<const char*, double> POP_IN[] = {{MenuPanel::LOGO_BUTTON, 0},
                                                     {MenuPanel::GAMES_BUTTON, 0.2},
                                                     {Titlescreen::CREDITS_BUTTON, 0.4},
                                                     {MenuPanel::MUSIC_BUTTON, 1},
                                                     {Titlescreen::PLAY_BUTTON, 1.2}};

}  // namespace

void Titlescreen::construct() {
  MenuPanel::construct();
  setGameZone("");
}

void Titlescreen::create() {
  MenuPanel::create();
  auto self = std::static_pointer_cast<Titlescreen>(this->self());
  MovieButton::setButtonNameClick(this, PLAY_BUTTON, MovieButton::bind(self, &Titlescreen::handlePlayClick));
  MovieButton::setButtonNameClick(this, CREDITS_BUTTON, MovieButton::bind(self, &Titlescreen::handleCreditsClick));
  for (const auto& [name, delay] : POP_IN)
    if (auto button = getChildByName(name)) button->setScale(0);
  // The delayed call holds the title weakly and checks created() as well, so nothing pops in if
  // the title has gone or is no longer created when the call comes due.
  platform::Tween::delayedCall(POP_IN_AFTER, [weak = std::weak_ptr<Titlescreen>(self)] {
    if (auto title = weak.lock(); title && title->created()) title->popIn();
  });
}

void Titlescreen::popIn() {
  for (const auto& [name, delay] : POP_IN)
    if (auto button = getChildByName(name))
      platform::Tween::to(button, POP_SECONDS, {.properties = {{"scaleX", 1}, {"scaleY", 1}}, .delay = delay});
}

void Titlescreen::handlePlayClick(platform::MouseEvent&) {
  if (Const::values().SKIP_FACIAL)
    Transition::start(Game::MAKEOVER_TAG, MAKEOVER_VARIANT);
  else
    Transition::start(Game::RACEGAME_TAG, RACE_VARIANT);
}

void Titlescreen::handleCreditsClick(platform::MouseEvent&) { Transition::start(Game::CREDITS_TAG, CREDITS_VARIANT); }

}  // namespace odelia

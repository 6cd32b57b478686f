/*
 * Attaches callbacks to fixed frame numbers of a clip, one set per kind, so the playhead itself
 * times the transition. When a callback needs the transition, it looks up the enclosing
 * FlashTransition at that moment, and does nothing if the clip has no such ancestor.
 */
#include "shell/transition_animation.h"

#include "core/util.h"
#include "shell/game.h"
#include "shell/race_go.h"
#include "shell/transition.h"

namespace odelia {

void TransitionAnimation::construct() {
  switch (kind_) {
    case Kind::A:
      scriptsOfA();
      break;
    case Kind::B:
      scriptsOfB();
      break;
    case Kind::C:
      scriptsOfC();
      break;
    case Kind::D:
      scriptsOfD();
      break;
  }
}

void TransitionAnimation::scriptsOfA() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(27, [this] {
    // The order matters as in B: startButtons() may set the clip playing again at once, and a
    // stop() after it would cancel that.
    stop();
    middle();
    setGoIfRacing(false);
  });
  addFrameScript(38, [] { setGoIfRacing(true); });
  addFrameScript(53, [this] { end(); });
}

void TransitionAnimation::scriptsOfB() {
  addFrameScript(1, [this] { stop(); });
  // Stops before the middle, which plays on at once on a frame without a next button.
  addFrameScript(71, [this] {
    stop();
    middle();
    // Unlike A, B writes the flag without checking the game clip's label.
    RaceGo::set(false);
  });
  addFrameScript(83, [] { RaceGo::set(true); });
  addFrameScript(99, [this] { end(); });
}

void TransitionAnimation::scriptsOfC() {
  addFrameScript(8, [this] { middle(); });
  addFrameScript(18, [this] { end(); });
}

void TransitionAnimation::scriptsOfD() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] {
    stop();
    middle();
  });
  addFrameScript(3, [this] { playOn(); });
}

FlashTransition* TransitionAnimation::transition() { return Util::findAncestorOfClass<FlashTransition>(this).get(); }

void TransitionAnimation::middle() {
  if (auto* owner = transition()) owner->startButtons();
}

void TransitionAnimation::end() {
  if (auto* owner = transition()) owner->endAnimation();
}

// D calls this in place of end(), so its scripts never reach endAnimation().
void TransitionAnimation::playOn() {
  if (auto* owner = transition()) owner->doneTransition();
}

void TransitionAnimation::setGoIfRacing(bool go) {
  auto game = Game::singleton();
  // With no game, or on another label, the flag keeps its earlier value.
  if (game && game->currentLabel() == Game::RACEGAME_TAG) RaceGo::set(go);
}

}  // namespace odelia

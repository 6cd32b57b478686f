/*
 * Wires the pause menu's buttons and key to its two ways on: resuming, which frees the race screen
 * and removes the menu, and replaying, which rebuilds the race screen.
 */
#include "race/pause_game_message.h"

#include "core/base_main.h"
#include "race/race_game.h"

namespace odelia {

void PauseGameMessage::create() {
  MenuPanel::create();
  listenWhileVisible(getChildByName(RESUME_BUTTON), platform::MouseEvent::CLICK,
                     listener(&PauseGameMessage::handleResumeClick));
  listenWhileVisible(stage(), platform::KeyboardEvent::KEY_DOWN, listener(&PauseGameMessage::handleKeyDown));
  MovieButton::setButtonNameClick(this, REPLAY_BUTTON, [](platform::MouseEvent&) { RaceGame::restart(); });
  MovieButton::setButtonNameClick(this, MORE_GAMES_BUTTON, BaseMain::callback(&BaseMain::handleGamesClick));
}

void PauseGameMessage::resume() {
  // The race screen is looked up before remove(), because a menu off the display list has no
  // ancestors to search.
  if (auto race = Util::findAncestorOfClass<RaceGame>(this)) race->resumeGame();
  remove();
}

void PauseGameMessage::handleResumeClick(platform::MouseEvent&) { resume(); }

void PauseGameMessage::handleKeyDown(platform::KeyboardEvent& event) {
  if (event.keyCode == RESUME_KEY) resume();
}

}  // namespace odelia

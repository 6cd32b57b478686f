/*
 * Shows the finished look on the final screen and wires its replay, save, print and more-games
 * buttons. On creation it finds the body clip, restores the categories recorded in the game, and
 * sets the current mission back to the first.
 */
#include "dressup/end_screen_final.h"

#include "core/base_main.h"
#include "core/movie_button.h"
#include "dressup/body_look.h"
#include "dressup/frame_scripts.h"
#include "shell/game.h"
#include "shell/transition.h"
#include "snapshot/camera_class.h"

namespace odelia {

void EndScreenFinal::construct() {
  MenuPanel::construct();
  setGameZone("");
  scriptEveryFrame(*this, [this](int) {
    // Frame scripts can run before create has finished, so they are ignored until then. Afterwards
    // each scripted frame binds the buttons again by name.
    if (created()) updateAllButtons();
  });
}

void EndScreenFinal::create() {
  MenuPanel::create();
  body_ = platform::childAs<platform::MovieClip>(*this, BODY_TAG);
  if (auto body = body_.lock()) {
    // Holds the body clip still, leaving only its inner clips to be set from the record.
    body->stop();
    syncMakeover();
  } else {
    platform::Trace::write("final screen '" + name() + "' has no clip '" + BODY_TAG + "'");
  }
  if (auto game = Game::singleton()) game->setCurrentMission(FIRST_MISSION);
  updateAllButtons();
}

void EndScreenFinal::syncMakeover() {
  auto game = Game::singleton();
  auto body = body_.lock();
  // Passing false lets a body without some category clips go untraced.
  if (game && body) BodyLook(*body).restore(game->makeoverCats(), FIRST_SHOWN_CATEGORY, LAST_SHOWN_CATEGORY, false);
}

void EndScreenFinal::updateAllButtons() {
  auto self = std::static_pointer_cast<EndScreenFinal>(this->self());
  MovieButton::setButtonNameClick(this, REPLAY_BUTTON, MovieButton::bind(self, &EndScreenFinal::handleReplay));
  MovieButton::setButtonNameClick(this, SAVE_BUTTON, MovieButton::bind(self, &EndScreenFinal::saveClick));
  MovieButton::setButtonNameClick(this, PRINT_BUTTON, MovieButton::bind(self, &EndScreenFinal::printClick));
  MovieButton::setButtonNameClick(this, MORE_GAMES_BUTTON, BaseMain::callback(&BaseMain::handleGamesClick));
}

void EndScreenFinal::handleReplay(platform::MouseEvent&) {
  if (auto game = Game::singleton()) game->setCurrentMission(FIRST_MISSION);
  Transition::start(Game::TITLESCREEN_TAG);
}

void EndScreenFinal::saveClick(platform::MouseEvent&) { CameraClass::singleton().save(*this); }

void EndScreenFinal::printClick(platform::MouseEvent&) { CameraClass::singleton().print(*this); }

}  // namespace odelia

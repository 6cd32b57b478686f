/*
 * Adds two buttons to the standard panel, wired by child name: one opens the studio's address from
 * Const, the other starts the transition to the title.
 */
#include "shell/credits.h"

#include "core/const.h"
#include "shell/game.h"
#include "shell/transition.h"

namespace odelia {

void Credits::construct() {
  MenuPanel::construct();
  // An empty label reads the same as none, since gameZone() falls back to empty text.
  setGameZone("");
}

void Credits::create() {
  MenuPanel::create();
  auto self = std::static_pointer_cast<Credits>(this->self());
  MovieButton::setButtonNameClick(this, IDEA_BUTTON, MovieButton::bind(self, &Credits::handleIdeaClick));
  MovieButton::setButtonNameClick(this, BACK_BUTTON, MovieButton::bind(self, &Credits::handleBackClick));
}

void Credits::handleIdeaClick(platform::MouseEvent&) { Util::gotoURL(Const::values().STUDIO_SITE); }

// Leaving the credits always takes the transition's first frame.
void Credits::handleBackClick(platform::MouseEvent&) { Transition::start(Game::TITLESCREEN_TAG); }

}  // namespace odelia

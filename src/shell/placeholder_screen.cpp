/*
 * Decides where to go from the label the game clip stands on, so one class can serve many screens.
 * A click on the next button reads that label, updates the mission where needed and starts the
 * transition.
 */
#include "shell/placeholder_screen.h"

#include <map>
#include <string>

#include "shell/game.h"
#include "shell/transition.h"

namespace odelia {

namespace {

// The race's two endings on the journey come through these transition frames.
constexpr int RACE_TO_SEARCH_VARIANT = 2;
constexpr int RACE_TO_FINAL_VARIANT = 8;
constexpr int LAST_MISSION = 5;

}  // namespace

void PlaceholderScreen::construct() {
  MenuPanel::construct();
  setGameZone("");
}

void PlaceholderScreen::create() {
  MenuPanel::create();
  MovieButton::setButtonNameClick(
      this, NEXT_BUTTON,
      MovieButton::bind(std::static_pointer_cast<PlaceholderScreen>(self()), &PlaceholderScreen::handleNextClick));
}

void PlaceholderScreen::handleNextClick(platform::MouseEvent&) {
  auto game = Game::singleton();
  if (!game) return;
  const std::string leaving = game->currentLabel();
  // The race has two ways on, which a table keyed by label cannot hold: mission 1 leads to the
  // hidden objects, other missions to the final screen.
  if (leaving == Game::RACEGAME_TAG) {
    if (game->currentMission() == 1)
      Transition::start(Game::HIDDENOBJECTS_TAG, RACE_TO_SEARCH_VARIANT);
    else
      Transition::start(Game::FINALENDSCREEN_TAG, RACE_TO_FINAL_VARIANT);
    return;
  }
  // Leaving the flower shop sets mission 5, so the race that follows ends at the final screen;
  // leaving that screen sets it back to 1.
  if (leaving == Game::FLOWERSHOP_TAG) game->setCurrentMission(LAST_MISSION);
  if (leaving == Game::FINALENDSCREEN_TAG) game->setCurrentMission(1);
  static const std::map<std::string, std::string> following = {
      {Game::HIDDENOBJECTS_TAG, Game::FACIAL_TAG},      {Game::FACIAL_TAG, Game::HIDDENOBJECTS2_TAG},
      {Game::HIDDENOBJECTS2_TAG, Game::HAIRCIAL_TAG},   {Game::HAIRCIAL_TAG, Game::MAKEOVER_TAG},
      {Game::MAKEOVER_TAG, Game::FLOWERSHOP_TAG},       {Game::FLOWERSHOP_TAG, Game::RACEGAME_TAG},
      {Game::FINALENDSCREEN_TAG, Game::TITLESCREEN_TAG}};
  if (auto it = following.find(leaving); it != following.end()) Transition::start(it->second);
}

}  // namespace odelia

/*
 * Both clips read the mission from the game when their first frame is entered, and take it as 1
 * when there is no game.
 */
#include "shell/mission_markers.h"

#include "shell/game.h"

namespace odelia {

namespace {

int currentMission() {
  auto game = Game::singleton();
  return game ? game->currentMission() : 1;
}

}  // namespace

void MissionPicture::construct() {
  addFrameScript(1, [this] { gotoAndStop(currentMission()); });
}

void MissionMarker::construct() {
  addFrameScript(1, [this] {
    const bool current = numberProperty(MISSION) == currentMission();
    gotoAndStop(current ? CURRENT_FRAME : 1);
  });
}

}  // namespace odelia

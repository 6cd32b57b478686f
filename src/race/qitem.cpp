/*
 * Uses the item's kind both as its frame number and as the key under which the game clip counts
 * it.
 */
#include "race/qitem.h"

#include <algorithm>

#include "race/player.h"
#include "shell/game.h"

namespace odelia {

void Qitem::construct() {
  Collectable::construct();
  stop();
}

void Qitem::setType(int type) {
  type_ = std::clamp(type, 1, TYPES);
  gotoAndStop(type_);
}

void Qitem::showMission(int mission) {
  if (auto mark = platform::childAs<platform::MovieClip>(*this, MISSION_MARK)) mark->gotoAndStop(mission);
}

void Qitem::checkCollide(Player& player) {
  if (!collected && hitTestObject(player.hitZone())) {
    // Counted before take() sends its event, so listeners find the game clip's count up to date.
    if (auto game = Game::singleton()) game->collectQuestItem(type_);
    take();
  }
  leaveRoadLeftOf(LEAVES_LEFT_OF);
}

}  // namespace odelia

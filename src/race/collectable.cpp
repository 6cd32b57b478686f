/*
 * Tests, takes and retires a pickup, reporting by events.
 */
#include "race/collectable.h"

#include "race/player.h"
#include "race/race_events.h"

namespace odelia {

void Collectable::update(Player& player, double worldSpeed) {
  checkCollide(player);
  setX(x() - worldSpeed);
}

void Collectable::checkCollide(Player& player) {
  if (!collected && hitTestObject(player)) take();
  leaveRoadLeftOf(LEAVES_LEFT_OF);
}

void Collectable::take() {
  // Set before the event goes out, so listeners already find the pickup taken.
  collected = true;
  RaceEvents::send(*this, RaceEvents::COLLECTED);
}

void Collectable::leaveRoadLeftOf(double limit) {
  // Sent again on each check while the pickup remains there.
  if (x() < limit) RaceEvents::send(*this, RaceEvents::KILL_ME);
}

}  // namespace odelia

/*
 * Turns the steering into movement, then applies the limits to the new position and the brakes to
 * the next tick's speed.
 */
#include "race/player.h"

#include <algorithm>

#include "shell/game.h"

namespace odelia {

void Player::update() {
  turnWheels(playerSpeed);
  if (brainDead)
    brain.clear();
  else
    brain.brainUpdate();
  // At speed 30, RIGHT moves 7 * 0.8 * 30 / 15 = 11.2 and DOWN 14; at speed 0 steering moves
  // nothing.
  setX(x() + brain.gRIGHT * WASDspeed * ALONG_ROAD_FACTOR * playerSpeed / STEERING_SPEED_UNIT);
  setY(y() + brain.gDOWN * WASDspeed * playerSpeed / STEERING_SPEED_UNIT);
  keepOnRoad();
  if (limitBounds) setX(std::clamp(x(), MIN_X, MAX_X));
  if (breaking) playerSpeed = playerSpeed >= 1 ? playerSpeed - 1 : 0;
}

void Player::keepOnRoad() {
  auto game = Game::singleton();
  if (!game) return;
  if (game->roadLimitUp() && y() >= *game->roadLimitUp()) setY(*game->roadLimitUp());
  if (game->roadLimitDown() && y() <= *game->roadLimitDown()) setY(*game->roadLimitDown());
}

}  // namespace odelia

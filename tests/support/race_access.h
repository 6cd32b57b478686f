#pragma once
// What tests and benchmarks may set on a race that only a whole race would reach: money already
// taken, the distance driven, the supply of quest items, the world's phase.

#include <array>

#include "race/race_game.h"
#include "race/world_game.h"

namespace odelia {

struct WorldGameTestAccess {
  static std::array<int, 5>& qItems(WorldGame& world) { return world.qItems_; }
  static double& distanceTraveled(WorldGame& world) { return world.distanceTraveled_; }
  static double& playerSpeed(WorldGame& world) { return world.playerSpeed_; }
  static void setPhase(WorldGame& world, WorldGame::Phase phase) { world.phase_ = phase; }
};

struct RaceGameTestAccess {
  static double& currentMoney(RaceGame& race) { return race.currentMoney_; }
};

}  // namespace odelia

/*
 * Fills the shared class registry with the race's classes, each under the name of its symbol. Base
 * classes such as Car and Collectable are entered beside the classes derived from them.
 */
#include "race/race_classes.h"

#include "platform/library/symbol_library.h"
#include "race/background.h"
#include "race/coin.h"
#include "race/enemy_car.h"
#include "race/pause_game_message.h"
#include "race/piggie.h"
#include "race/player.h"
#include "race/qitem.h"
#include "race/race_game.h"
#include "race/road.h"
#include "race/wheel.h"
#include "race/world_game.h"

namespace odelia {

void registerRaceClasses() {
  auto& registry = platform::ClassRegistry::instance();
  // RaceGame asks for "WorldGame" and "PauseGameMessage" by its own symbol constants, so a name
  // changed here has to change there as well.
  registry.define<WorldGame>("WorldGame");
  registry.define<Road>("Road");
  registry.define<Background>("Background");
  registry.define<BackgroundBack>("BackgroundBack");
  registry.define<BackgroundFront>("BackgroundFront");
  registry.define<Car>("Car");
  registry.define<Player>("Player");
  registry.define<EnemyCar>("EnemyCar");
  registry.define<Wheel>("Wheel");
  registry.define<Collectable>("Collectable");
  registry.define<Coin>("Coin");
  registry.define<Qitem>("Qitem");
  registry.define<RaceGame>("RaceGame");
  registry.define<Piggie>("Piggie");
  registry.define<PauseGameMessage>("PauseGameMessage");
}

}  // namespace odelia

#pragma once
// The race at its busiest, on the game's own artwork, for the benchmarks that time its ticks.

#include <memory>
#include <numeric>
#include <optional>

#include "core/util.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/os/random.h"
#include "platform/tween/tween.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game.h"
#include "screen_bench.h"
#include "support/race_access.h"

namespace bench_support {

// The race screen of the last race on the stage, past its intro, its tutorial closed or open.
// The most the race has on the road at once: two traffic cars (one every 200 to 399 ticks, 120
// ticks on the road), two rows of coins of the last race (one every 150 to 299 ticks, 80 ticks
// on the road) and four quest items of the first (one every 21 ticks, 70 ticks on the road).
// The bench keeps all of them at once, more than either race has.
class BusyRace {
 public:
  static constexpr size_t CARS = 2;
  static constexpr size_t COINS = 2 * odelia::WorldGame::COIN_ROW;
  static constexpr size_t QUEST_ITEMS = 4;
  static constexpr int WARM_UP_TICKS = 90;

  BusyRace(const std::shared_ptr<platform::SymbolLibrary>& library, bool tutorialOpen) {
    platform::seedRandom(1);
    game_ = library->createAs<odelia::Game>(GAME_CLIP);
    runtime_.stage().addChild(game_);
    game_->setCurrentMission(odelia::WorldGame::COIN_MISSION);
    odelia::RaceGo::set(true);
    race_ = library->createAs<odelia::RaceGame>("RaceGame");
    runtime_.stage().addChild(race_);
    step();
    step();
    if (!tutorialOpen) closeTutorial();
    for (int i = 0; i < WARM_UP_TICKS; ++i) step();
  }
  ~BusyRace() { platform::Tween::killAll(); }

  bool ready(bool tutorialOpen) const { return race_ && race_->worldGame() && race_->isPaused2() == tutorialOpen; }
  // Keeps the road at its busiest, then runs one tick.
  void step() {
    keepBusy();
    runtime_.tick();
  }
  // Tops the road up to the most it holds; whoever ticks the runtime does so before each tick.
  void keepBusy() {
    if (auto world = race_->worldGame()) fill(*world);
  }
  platform::Runtime& runtime() { return runtime_; }
  const platform::Stage& stage() { return runtime_.stage(); }
  double objects() const { return race_->worldGame()->dynamicLayer()->numChildren(); }

 private:
  // A click on the tutorial's button, through the input path.
  void closeTutorial() {
    auto button = odelia::Util::getDisplayObjectByPath(race_.get(), odelia::RaceGame::TUTORIAL_BUTTON);
    auto at = button ? platform::pointOnObject(runtime_.input(), *button) : std::nullopt;
    if (!at) return;
    for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                      platform::InputEvent::Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *at));
    step();
  }
  static void fill(odelia::WorldGame& world) {
    using odelia::WorldGame;
    using odelia::WorldGameTestAccess;
    WorldGameTestAccess::distanceTraveled(world) = 0;  // never reaches the end
    while (world.enemyCarVector().size() < CARS) world.addEnemyCar();
    while (world.moneyVector().size() < COINS) world.addMoney(WorldGame::COIN_ROW);
    if (world.qItemVector().size() < QUEST_ITEMS) {
      if (std::accumulate(world.qItems().begin(), world.qItems().end(), 0) >= WorldGame::QUEST_ITEMS_IN_ALL)
        WorldGameTestAccess::qItems(world).fill(0);
      world.addQuestItem();
    }
  }

  platform::Runtime runtime_;
  std::shared_ptr<odelia::Game> game_;
  std::shared_ptr<odelia::RaceGame> race_;
};

}  // namespace bench_support

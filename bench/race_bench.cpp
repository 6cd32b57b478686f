// One tick of the race at its busiest, on the game's own artwork: the race screen's logic (the
// world's update, the display) alone, and with the stage composed on the software path.

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "core/util.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/os/random.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/tween/tween.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game.h"
#include "support/race_access.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

// The most the race has on the road at once: two traffic cars (one every 200 to 399 ticks, 120
// ticks on the road), two rows of coins of the last race (one every 150 to 299 ticks, 80 ticks
// on the road) and four quest items of the first (one every 21 ticks, 70 ticks on the road).
// The bench keeps all of them at once, more than either race has.
constexpr size_t CARS = 2;
constexpr size_t COINS = 2 * WorldGame::COIN_ROW;
constexpr size_t QUEST_ITEMS = 4;
constexpr int WARM_UP_TICKS = 90;

// The race screen of the last race on the stage, past its intro, its tutorial closed or open.
class BusyRace {
 public:
  BusyRace(const std::shared_ptr<platform::SymbolLibrary>& library, bool tutorialOpen) {
    platform::seedRandom(1);
    game_ = library->createAs<Game>(bench_support::GAME_CLIP);
    runtime_.stage().addChild(game_);
    game_->setCurrentMission(WorldGame::COIN_MISSION);
    RaceGo::set(true);
    race_ = library->createAs<RaceGame>("RaceGame");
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
    if (auto world = race_->worldGame()) fill(*world);
    runtime_.tick();
  }
  const platform::Stage& stage() { return runtime_.stage(); }
  double objects() const { return race_->worldGame()->dynamicLayer()->numChildren(); }

 private:
  // A click on the tutorial's button, through the input path.
  void closeTutorial() {
    auto button = Util::getDisplayObjectByPath(race_.get(), RaceGame::TUTORIAL_BUTTON);
    auto at = button ? platform::pointOnObject(runtime_.input(), *button) : std::nullopt;
    if (!at) return;
    for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                      platform::InputEvent::Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *at));
    step();
  }
  static void fill(WorldGame& world) {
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
  std::shared_ptr<Game> game_;
  std::shared_ptr<RaceGame> race_;
};

template <bool TutorialOpen = false>
void raceTick(benchmark::State& state, std::optional<bench_support::Composing> composing) {
  std::string reason;
  auto library = bench_support::gameLibrary(reason);
  if (!library) {
    state.SkipWithError(("no race artwork: " + reason).c_str());
    return;
  }
  BusyRace race(library, TutorialOpen);
  if (!race.ready(TutorialOpen)) {
    state.SkipWithError("the race did not start, or its tutorial did not close, on this artwork");
    return;
  }
  bench_support::timeTicks(state, race, composing, [] {});
  state.counters["objects"] = race.objects();
}

void BM_RaceTickLogic(benchmark::State& state) { raceTick(state, std::nullopt); }
// Arguments: the way of composing (0 the classic one, 1 today's), the scale of the stage.
void BM_RaceTickSoftware(benchmark::State& state) { raceTick(state, bench_support::composingOf(state)); }
// The first frame of a race: the world built as the transition uncovers it and every picture of
// the race rasterised at once.
void BM_RaceFirstFrameSoftware(benchmark::State& state) {
  std::string reason;
  auto library = bench_support::gameLibrary(reason);
  if (!library) {
    state.SkipWithError(("no race artwork: " + reason).c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    platform::Runtime runtime;
    auto game = library->createAs<Game>(bench_support::GAME_CLIP);
    runtime.stage().addChild(game);
    RaceGo::set(true);
    auto race = library->createAs<RaceGame>("RaceGame");
    auto canvas = bench_support::canvasComposing(bench_support::composingOf(state));
    state.ResumeTiming();
    runtime.stage().addChild(race);
    runtime.tick();
    canvas->render(runtime.stage(), {});
    state.PauseTiming();
    platform::Tween::killAll();
    state.ResumeTiming();
  }
}

// The tutorial holds the race: the screen's one animated picture over the still road.
void BM_RaceTutorialSoftware(benchmark::State& state) { raceTick<true>(state, bench_support::composingOf(state)); }
BENCHMARK(BM_RaceFirstFrameSoftware)->Apply(bench_support::bothWays)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RaceTickLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceTickSoftware)->Apply(bench_support::bothWaysAtBothSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceTutorialSoftware)->Apply(bench_support::bothWays)->Unit(benchmark::kMillisecond);

}  // namespace

// One tick of the race at its busiest, on the game's own artwork: the race screen's logic (the
// world's update, the display) alone, and with the stage composed on the software path.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "platform/app/runtime.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/tween/tween.h"
#include "race/race_game.h"
#include "shell/game.h"
#include "support/busy_race.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

template <bool TutorialOpen = false>
void raceTick(benchmark::State& state, std::optional<bench_support::Composing> composing) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "race");
  if (!library) return;
  bench_support::BusyRace race(library, TutorialOpen);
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
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "race");
  if (!library) return;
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

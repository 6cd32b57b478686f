// A tick of the title screen at rest, on the game's own artwork, composed on the software path
// the classic way and today's, at the stage's size and at twice it: its backdrop, arch, logo and
// standing figure hold still while its buttons and figure animate.

#include <benchmark/benchmark.h>

#include "support/screen_bench.h"
#include "support/title_scene.h"

namespace {

// The title's buttons have popped in by then.
constexpr int WARM_UP_TICKS = 90;

void BM_TitleTickSoftware(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "title");
  if (!library) return;
  bench_support::TitleScene title(library, WARM_UP_TICKS);
  if (!title.ready()) {
    state.SkipWithError("the game shows nothing");
    return;
  }
  bench_support::timeTicks(state, title, bench_support::composingOf(state));
}

}  // namespace

BENCHMARK(BM_TitleTickSoftware)->Apply(bench_support::bothWaysAtBothSizes)->Unit(benchmark::kMillisecond);

// Frames in a real window on SDL's software renderer, on a private X server: a tick, composing the
// stage and presenting it, timed together (wall time: the X server's share of the present counts)
// for the title and for the race at its busiest, at 800 x 600 and 1600 x 1200, each beside its
// bound, composed the way frames are composed now and the first way (ODELIA_COMPOSE=classic).
// Pin it to one core (taskset): the X server it starts runs on that core too.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app/desktop_window.h"
#include "platform/app/frame_stats.h"
#include "platform/app/runtime.h"
#include "platform/trace.h"
#include "support/busy_race.h"
#include "support/compose_path.h"
#include "support/screen_bench.h"
#include "support/title_scene.h"
#include "support/xvfb.h"

namespace {

struct WindowSize {
  int width, height;
  double boundMilliseconds;  // what a frame may cost at this size
};
constexpr WindowSize SMALL{800, 600, 1.0};
constexpr WindowSize LARGE{1600, 1200, 4.0};
constexpr const char* XVFB_SCREEN = "1920x1200x24";
// Frames drawn before the timing starts: the rasters of what shows are made by then.
constexpr int WARM_UP_FRAMES = 90;
// Frames timed: five seconds of play, the same ticks in every run, so that figures compare.
constexpr int TIMED_FRAMES = 150;

// The private X server, started with the first benchmark and stopped when the program ends.
const testing_support::Xvfb& privateDisplay() {
  static const testing_support::Xvfb display(XVFB_SCREEN);
  return display;
}

// A window on the private display for `runtime`, with the renderer it draws with; null, with the
// reason, when none opens.
std::unique_ptr<platform::DesktopWindow> openWindow(platform::Runtime& runtime, const WindowSize& size, bool classic,
                                                    std::string& renderer, std::string& reason) {
  if (!privateDisplay().running()) {
    reason = "Xvfb is missing or did not start: this benchmark needs it for a window of its own";
    return nullptr;
  }
  platform::DesktopOptions options;
  options.width = size.width;
  options.height = size.height;
  testing_support::ComposePath path(classic);
  auto previous = platform::Trace::setSink([&](const std::string& line) {
    constexpr std::string_view RENDERER = "renderer: ";
    if (line.rfind(RENDERER, 0) == 0) renderer = line.substr(RENDERER.size());
  });
  std::unique_ptr<platform::DesktopWindow> window;
  try {
    window = std::make_unique<platform::DesktopWindow>(runtime, options);
  } catch (const std::runtime_error& e) {
    reason = std::string("no window: ") + e.what();
  }
  platform::Trace::setSink(std::move(previous));
  return window;
}

// Times `beforeTick()` and one frame of the window (its events, a tick, composing, presenting) per
// iteration, in a window of the size the benchmark's first argument names (its width), composed
// the first way when the second argument is 1.
template <class BeforeTick>
void timeWindowedFrames(benchmark::State& state, platform::Runtime& runtime, BeforeTick beforeTick) {
  const WindowSize& size = state.range(0) == LARGE.width ? LARGE : SMALL;
  const bool classic = state.range(1) != 0;
  std::string renderer, reason;
  auto window = openWindow(runtime, size, classic, renderer, reason);
  if (!window) {
    state.SkipWithError(reason.c_str());
    return;
  }
  if (renderer != "software") {
    state.SkipWithError(("the window draws with '" + renderer + "', not SDL's software renderer").c_str());
    return;
  }
  for (int i = 0; i < WARM_UP_FRAMES; ++i) {
    beforeTick();
    window->frame();
  }
  const platform::FrameStats::Totals before = window->frameStats().totals();
  const size_t framesBefore = window->frameStats().frames();
  for (auto _ : state) {
    beforeTick();
    window->frame();
  }
  const platform::FrameStats::Totals after = window->frameStats().totals();
  const double frames = double(window->frameStats().frames() - framesBefore);
  state.counters["bound_ms"] = size.boundMilliseconds;
  state.counters["present_ms"] = frames > 0 ? 1000 * (after.presentSeconds - before.presentSeconds) / frames : 0;
  state.SetLabel(std::string(classic ? "classic" : "current") + " composing, " + std::to_string(size.width) + "x" +
                 std::to_string(size.height));
}

void BM_TitleFrameWindowed(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "title");
  if (!library) return;
  // The window's own warm-up frames are the title's first ticks.
  bench_support::TitleScene title(library, 0);
  if (!title.ready()) {
    state.SkipWithError("the library has no root to start the title from");
    return;
  }
  timeWindowedFrames(state, title.runtime(), [] {});
}

void BM_RaceFrameWindowed(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "race");
  if (!library) return;
  bench_support::BusyRace race(library, false);
  if (!race.ready(false)) {
    state.SkipWithError("the race did not start, or its tutorial did not close, on this artwork");
    return;
  }
  timeWindowedFrames(state, race.runtime(), [&] { race.keepBusy(); });
}

void windowSizesAndComposing(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "classic"});
  for (const WindowSize& size : {SMALL, LARGE})
    for (int classic : {0, 1}) b->Args({size.width, classic});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(TIMED_FRAMES);
}

}  // namespace

BENCHMARK(BM_TitleFrameWindowed)->Apply(windowSizesAndComposing);
BENCHMARK(BM_RaceFrameWindowed)->Apply(windowSizesAndComposing);

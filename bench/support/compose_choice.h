#pragma once
// The benchmarks' choice of how frames are composed on the software path, so that each prints
// the figure of the first way of composing (ODELIA_COMPOSE=classic) beside today's.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/stage.h"
#include "platform/render/offscreen_canvas.h"
#include "support/compose_path.h"

namespace bench_support {

// How a frame is composed on the software path: the stage drawn `scale` times its size,
// and through the way frames were first composed (`classic`: ODELIA_COMPOSE=classic, read when
// the canvas is made) or today's.
struct Composing {
  int scale = 1;
  bool classic = false;
  // The budget of a tick (logic, composition and present) at that size, in milliseconds.
  double boundMs() const { return scale == 1 ? 1 : 4; }
};

// Composing as the benchmark's two arguments say: range(0) 0 for the classic way, 1 for today's;
// range(1) the scale.
inline Composing composingOf(const benchmark::State& state) { return {int(state.range(1)), state.range(0) == 0}; }

// The arguments composingOf reads: both ways at the stage's size, or also at twice its size.
inline void bothWays(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"today", "scale"})->ArgsProduct({{0, 1}, {1}});
}
inline void bothWaysAtBothSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"today", "scale"})->ArgsProduct({{0, 1}, {1, 2}});
}

// A canvas of the stage's size times the scale, composing the chosen way.
inline std::unique_ptr<platform::OffscreenCanvas> canvasComposing(const Composing& composing, int width = platform::Stage::WIDTH,
                                                                  int height = platform::Stage::HEIGHT) {
  testing_support::ComposePath path(composing.classic);
  return std::make_unique<platform::OffscreenCanvas>(width * composing.scale, height * composing.scale);
}

}  // namespace bench_support

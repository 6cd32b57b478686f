// The benchmarks' main: a runtime context for what the benchmarks share. Each benchmark that plays
// the game makes one of its own first, as the game runs in one: its music, sounds, tweens and
// settings end with it, so one benchmark's music does not play on under the next one's figures.

#include <benchmark/benchmark.h>

#include "platform/context.h"

int main(int argc, char** argv) {
  platform::Context context;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The benchmarks' main: a runtime context for what the benchmarks share. Each benchmark that plays
// the game makes one of its own first (bench_support::GameRun), as the game runs in one.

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

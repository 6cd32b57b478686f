// The benchmarks' main: the figures are taken in one runtime context, as the game runs in one.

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

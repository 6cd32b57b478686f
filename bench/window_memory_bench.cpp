// Memory of the game in a window on the software renderer: the program is started on a private X
// server (Xvfb, no GPU) on the preloader, the title and the race, runs a few seconds and ends; its
// peak resident memory, as the kernel counted it (the median of the runs), is printed beside the
// windowed bound of 200 MB.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/xvfb.h"

extern char** environ;

namespace {

constexpr double BOUND_MB = 200;

// Runs the game with these arguments (sound on the dummy driver) and returns its peak resident
// memory in megabytes; negative when it did not end well.
double peakOfRun(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), ODELIA_BINARY);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables{"SDL_AUDIODRIVER=dummy"};
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, ODELIA_BINARY, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_WindowPeakMemory(benchmark::State& state, std::vector<std::string> arguments) {
  testing_support::Xvfb x;
  if (!x.running()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  std::vector<double> peaks;
  for (auto _ : state) {
    peaks.push_back(peakOfRun(arguments));
    if (peaks.back() < 0) {
      state.SkipWithError("the game did not end well");
      return;
    }
  }
  std::sort(peaks.begin(), peaks.end());
  state.counters["median_peak_MB"] = peaks[peaks.size() / 2];
  state.counters["bound_MB"] = BOUND_MB;
}
BENCHMARK_CAPTURE(BM_WindowPeakMemory, preloader, {"--windowed", "--ticks", "150"})
    ->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowPeakMemory, title, {"--windowed", "--screen", "Titlescreen", "--ticks", "300"})
    ->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowPeakMemory, race, {"--windowed", "--screen", "RaceGame", "--ticks", "300"})
    ->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

// soak N: plays N whole journeys of the game in one process, headless, as a child plays them, and
// prints for each its ticks, its wall time and the process's resident memory (peak and now), so
// that growth from journey to journey shows. Exits non-zero when a journey does not get through.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/asset_loading.h"
#include "game/game_classes.h"
#include "platform/app/runtime.h"
#include "platform/context.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/os/os_settings.h"
#include "platform/os/random.h"
#include "support/journey_player.h"
#include "support/temp_folder.h"

namespace {

double megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024; }

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int journeys = argc > 1 ? std::atoi(argv[1]) : 0;
  if (journeys < 1) {
    std::fprintf(stderr, "usage: soak JOURNEYS\n");
    return 2;
  }
  platform::Context context;
  testing_support::TempFolder saves("odelia-soak");
  platform::OsSettings::get().saveFolder = saves.string();
  platform::seedRandom(1);
  odelia::registerGameClasses();
  auto library = std::make_shared<platform::SymbolLibrary>();
  library->loadFile(platform::assetPath("game.xml"));
  odelia::AssetLoading::instance().report(0, 0);
  platform::Runtime runtime;
  runtime.stage().addChild(library->create("Main"));

  std::printf("journey  ticks  wall s  peak RSS MB  RSS MB\n");
  for (int journey = 1; journey <= journeys; ++journey) {
    journey_test::JourneyPlayer child(runtime, static_cast<uint32_t>(journey));
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = child.playJourney();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%7d %6llu %7.2f %12.1f %7.1f\n", journey, static_cast<unsigned long long>(child.ticks()), wall,
                megabytes(peakKilobytes()), megabytes(residentKilobytes()));
    std::fflush(stdout);
    if (!failure.empty()) {
      std::fprintf(stderr, "journey %d stopped: %s\n", journey, failure.c_str());
      return 1;
    }
  }
  return 0;
}

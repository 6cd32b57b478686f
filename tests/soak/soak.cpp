// soak N [--compose]: plays N whole journeys of the game in one process, headless, as a child plays
// them, and prints for each its ticks, its wall time and the process's resident memory (peak and
// now), so that growth from journey to journey shows. With --compose every tick is also drawn on
// the software path, and the busiest tick and the first tick of every screen (logic and
// composition) are printed at the end. Exits non-zero when a journey does not get through.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "core/asset_loading.h"
#include "game/game_classes.h"
#include "platform/app/runtime.h"
#include "platform/context.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/os/os_settings.h"
#include "platform/os/random.h"
#include "platform/render/offscreen_canvas.h"
#include "shell/game.h"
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

// The cost of the ticks of each screen: those right after it came (built and drawn for the first
// time, behind the transition) and the busiest of the others.
struct ScreenCost {
  double first = 0;
  double busiest = 0;
};

// The ticks after a screen change that count as its arrival.
constexpr int ARRIVAL_TICKS = 5;

class ComposingTicker {
 public:
  explicit ComposingTicker(platform::Runtime& runtime)
      : runtime_(runtime), canvas_(platform::Stage::WIDTH, platform::Stage::HEIGHT) {}

  void operator()() {
    const auto started = std::chrono::steady_clock::now();
    runtime_.tick();
    canvas_.render(runtime_.stage(), {});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    auto game = odelia::Game::singleton();
    const std::string label = game ? game->currentLabel() : "(preloader)";
    ScreenCost& cost = costs_[label];
    sinceChange_ = label == previous_ ? sinceChange_ + 1 : 0;
    double& slot = sinceChange_ < ARRIVAL_TICKS ? cost.first : cost.busiest;
    slot = std::max(slot, ms);
    previous_ = label;
  }

  void print() const {
    std::printf("\nscreen          arrival ms  busiest tick after ms\n");
    for (const auto& [label, cost] : costs_)
      std::printf("%-15s %10.2f %22.2f\n", label.c_str(), cost.first, cost.busiest);
  }

 private:
  platform::Runtime& runtime_;
  platform::OffscreenCanvas canvas_;
  std::map<std::string, ScreenCost> costs_;
  std::string previous_;
  int sinceChange_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int journeys = argc > 1 ? std::atoi(argv[1]) : 0;
  const bool compose = argc > 2 && std::strcmp(argv[2], "--compose") == 0;
  if (journeys < 1 || argc > 3 || (argc == 3 && !compose)) {
    std::fprintf(stderr, "usage: soak JOURNEYS [--compose]\n");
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

  ComposingTicker composing(runtime);
  std::printf("journey  ticks  wall s  peak RSS MB  RSS MB\n");
  for (int journey = 1; journey <= journeys; ++journey) {
    journey_test::JourneyPlayer child(runtime, static_cast<uint32_t>(journey),
                                      compose ? journey_test::JourneyPlayer::Ticker(std::ref(composing))
                                              : journey_test::JourneyPlayer::Ticker{});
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
  if (compose) composing.print();
  return 0;
}

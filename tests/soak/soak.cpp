// soak N [--compose]: plays N whole journeys of the game in one process, headless, as a child plays
// them, and prints for each its ticks, its wall time and the process's resident memory (peak and
// now), so that growth from journey to journey shows, and at the end the growth of the last
// journey's peak over the second's. Every screen's peak resident memory (read from the kernel's
// high-water mark, reset every tick) is printed beside the headless bound. With --compose every
// tick is also drawn on the software path, and the busiest tick and the first tick of every screen
// (logic and composition) are printed too, with the raster cache. Exits non-zero when a journey
// does not get through.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_loading.h"
#include "game/game_classes.h"
#include "platform/app/runtime.h"
#include "platform/context.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/os/os_settings.h"
#include "platform/os/random.h"
#include "platform/render/compositor.h"
#include "platform/render/offscreen_canvas.h"
#include "shell/game.h"
#include "support/journey_player.h"
#include "support/temp_folder.h"

namespace {

double megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024; }

// A figure of /proc/self/status: "VmRSS" (resident now) or "VmHWM" (the peak since the last reset).
long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

// Starts the peak afresh from what is resident now, so that each tick's own peak shows.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The headless memory bound of every screen.
constexpr double BOUND_MB = 120;
// The busiest tick a screen may have (logic and composition, one core), and the longest a frame
// may take at all: a screen's arrival hidden behind its transition must stay under that.
constexpr double TICK_BOUND_MS = 8;
constexpr double GAP_BOUND_MS = 100;

// What the ticks of each screen cost: those right after it came (built and drawn for the first
// time, behind the transition) and the busiest of the others; and the most memory it held.
struct ScreenCost {
  double first = 0;
  double busiest = 0;
  int ticksOverBound = 0;  // after its arrival, ticks over TICK_BOUND_MS
  long mostResidentKilobytes = 0;
  size_t mostCacheBytes = 0;  // the compositor's raster cache
};

// The ticks after a screen change that count as its arrival.
constexpr int ARRIVAL_TICKS = 5;

// Runs the ticks (drawing each one when composing) and keeps each screen's figures.
class MeasuringTicker {
 public:
  MeasuringTicker(platform::Runtime& runtime, bool compose) : runtime_(runtime) {
    if (compose) canvas_.emplace(platform::Stage::WIDTH, platform::Stage::HEIGHT);
  }

  void operator()() {
    const auto started = std::chrono::steady_clock::now();
    runtime_.tick();
    if (canvas_) canvas_->render(runtime_.stage(), {});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    auto game = odelia::Game::singleton();
    const std::string label = game ? game->currentLabel() : "(preloader)";
    if (!costs_.count(label)) order_.push_back(label);
    ScreenCost& cost = costs_[label];
    sinceChange_ = label == previous_ ? sinceChange_ + 1 : 0;
    const bool arriving = sinceChange_ < ARRIVAL_TICKS;
    double& slot = arriving ? cost.first : cost.busiest;
    slot = std::max(slot, ms);
    if (!arriving && ms > TICK_BOUND_MS) ++cost.ticksOverBound;
    const long peak = statusKilobytes("VmHWM");
    resetPeak();
    cost.mostResidentKilobytes = std::max(cost.mostResidentKilobytes, peak);
    peakKilobytes_ = std::max(peakKilobytes_, peak);
    if (canvas_) cost.mostCacheBytes = std::max(cost.mostCacheBytes, canvas_->compositor().cache().bytes());
    previous_ = label;
  }

  // The highest resident memory of the process so far.
  long peakKilobytes() const { return peakKilobytes_; }

  void print() const {
    if (canvas_)
      std::printf("\nbounds: %.0f MB; arrival %.0f ms (a frame gap); busiest tick after it %.0f ms\n", BOUND_MB,
                  GAP_BOUND_MS, TICK_BOUND_MS);
    std::printf("\nscreen          peak RSS MB  bound MB%s\n",
                canvas_ ? "  arrival ms  busiest tick after ms  ticks over  raster cache MB" : "");
    for (const std::string& label : order_) {
      const ScreenCost& cost = costs_.at(label);
      std::printf("%-15s %11.1f %9.0f", label.c_str(), megabytes(cost.mostResidentKilobytes), BOUND_MB);
      if (canvas_)
        std::printf(" %11.2f %22.2f %11d %16.1f", cost.first, cost.busiest, cost.ticksOverBound,
                    static_cast<double>(cost.mostCacheBytes) / (1 << 20));
      const bool over = megabytes(cost.mostResidentKilobytes) > BOUND_MB ||
                        (canvas_ && (cost.first > GAP_BOUND_MS || cost.busiest > TICK_BOUND_MS));
      std::printf("%s\n", over ? "  over a bound" : "");
    }
  }

 private:
  platform::Runtime& runtime_;
  std::optional<platform::OffscreenCanvas> canvas_;
  std::map<std::string, ScreenCost> costs_;
  std::vector<std::string> order_;  // the screens in the order they first came
  long peakKilobytes_ = 0;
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

  MeasuringTicker measuring(runtime, compose);
  double secondPeak = 0;
  std::printf("journey  ticks  wall s  peak RSS MB  RSS MB\n");
  for (int journey = 1; journey <= journeys; ++journey) {
    journey_test::JourneyPlayer child(runtime, static_cast<uint32_t>(journey), std::ref(measuring));
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = child.playJourney();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%7d %6llu %7.2f %12.1f %7.1f\n", journey, static_cast<unsigned long long>(child.ticks()), wall,
                megabytes(measuring.peakKilobytes()), megabytes(statusKilobytes("VmRSS")));
    std::fflush(stdout);
    if (journey == 2) secondPeak = megabytes(measuring.peakKilobytes());
    if (!failure.empty()) {
      std::fprintf(stderr, "journey %d stopped: %s\n", journey, failure.c_str());
      return 1;
    }
  }
  if (journeys > 2)
    std::printf("\npeak RSS growth from journey 2 to %d: %.1f%% (bound 5%%)\n", journeys,
                100 * (megabytes(measuring.peakKilobytes()) - secondPeak) / secondPeak);
  measuring.print();
  return 0;
}

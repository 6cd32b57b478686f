// One tick of a hidden-object scene on the game's own artwork, with the strip gliding and the
// pointer kept over an object, so that its hover glow is on: the scene's logic alone, and with
// the stage composed on the software path.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/app/input_event.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/tween/tween.h"
#include "search/hidden_objects.h"
#include "shell/game.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

constexpr int WARM_UP_TICKS = 30;

// The first symbol linked to the class, or empty.
std::string symbolOfClass(const platform::SymbolLibrary& library, const std::string& className) {
  for (const auto& name : library.symbolNames())
    if (library.find(name)->className == className) return name;
  return "";
}

// The scene on the stage, past its first ticks; `reason` says why not when it is not there.
class BusySearch {
 public:
  BusySearch(const char* className, std::string& reason) {
    const auto& library = run_.library();
    if (!library) {
      reason = run_.reason();
      return;
    }
    const std::string symbol = symbolOfClass(*library, className);
    if (symbol.empty()) {
      reason = std::string("no symbol of class ") + className;
      return;
    }
    runtime_.stage().addChild(library->createAs<Game>(bench_support::GAME_CLIP));
    scene_ = library->createAs<HiddenObjects>(symbol);
    runtime_.stage().addChild(scene_);
    for (int i = 0; i < WARM_UP_TICKS; ++i) step();
  }
  ~BusySearch() { platform::Tween::killAll(); }

  bool ready() const { return scene_ && !scene_->obj().empty(); }
  // The pointer onto the object nearest the stage's middle, then one tick.
  void step() {
    if (scene_) hoverMiddleObject();
    runtime_.tick();
  }
  const platform::Stage& stage() { return runtime_.stage(); }
  bool glowing() const {
    for (const auto& object : scene_->obj())
      if (!object->filters().empty()) return true;
    return false;
  }
  double objects() const { return static_cast<double>(scene_->obj().size()); }

 private:
  void hoverMiddleObject() {
    platform::Point nearest{-1, -1};
    for (const auto& object : scene_->obj()) {
      const platform::Point at = object->localToGlobal({0, 0});
      if (std::abs(at.x - platform::Stage::WIDTH / 2) < std::abs(nearest.x - platform::Stage::WIDTH / 2))
        nearest = at;
    }
    runtime_.input().queue(platform::InputEvent::at(platform::InputEvent::Kind::PointerMove, nearest));
  }

  const bench_support::GameRun run_;  // made first
  platform::Runtime runtime_;
  std::shared_ptr<HiddenObjects> scene_;
};

template <bool Compose>
void searchTick(benchmark::State& state, const char* className) {
  std::string reason;
  BusySearch search(className, reason);
  if (!search.ready()) {
    state.SkipWithError(("no search artwork: " + reason).c_str());
    return;
  }
  int glowingTicks = 0;
  bench_support::timeTicks(state, search, Compose, [&] { glowingTicks += search.glowing() ? 1 : 0; });
  state.counters["objects"] = search.objects();
  state.counters["glowing"] = benchmark::Counter(glowingTicks, benchmark::Counter::kAvgIterations);
}

void BM_SearchTickLogic(benchmark::State& state) { searchTick<false>(state, "HiddenObjects"); }
void BM_SearchTickSoftware(benchmark::State& state) { searchTick<true>(state, "HiddenObjects"); }
void BM_Search2TickSoftware(benchmark::State& state) { searchTick<true>(state, "HiddenObjects2"); }
BENCHMARK(BM_SearchTickLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTickSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search2TickSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

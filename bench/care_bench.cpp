// One tick of the facial with a pointer tool in use and the foam at its fullest, on the game's own
// artwork: the screen's logic alone, and with the stage composed on the software path. The foam's
// sixty bubbles are made by rubbing through the input path; then the rinsing tool is in use over
// the foam, which the bench keeps opaque so that every tick draws all of it.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "care/care_classes.h"
#include "care/care_screen.h"
#include "care/care_tools.h"
#include "core/input.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/os/random.h"
#include "platform/tween/tween.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

constexpr int MOST_TICKS = 3000;

// The facial on the stage with its foam made and the rinsing tool in use.
class FoamyFacial {
 public:
  explicit FoamyFacial(const std::shared_ptr<platform::SymbolLibrary>& library) {
    platform::seedRandom(1);
    facial_ = library->createAs<CareScreen>("Facial");
    if (!facial_) return;
    runtime_.stage().addChild(facial_);
    Input::initialize(runtime_.stagePtr(), false);
    runtime_.tick();
    if (!pressOffered() || !rubWhile([&] { return facial_->toolInUse()->inUse(); })) return;
    if (!pressOffered()) return;
    foam_ = facial_->counters().bubbleZone.lock();
  }
  ~FoamyFacial() { platform::Tween::killAll(); }

  bool ready() const { return foam_ && facial_->toolInUse()->inUse(); }
  // Keeps the foam full, then rubs it for one tick.
  void step() {
    foam_->setAlpha(1);
    rub();
    runtime_.tick();
  }
  const platform::Stage& stage() { return runtime_.stage(); }
  int bubbles() const { return facial_->counters().bubbleNr; }

 private:
  bool pressOffered() {
    for (const auto& child : facial_->steps().children()) {
      auto button = std::dynamic_pointer_cast<MovieButton>(child);
      if (!button || !button->enabled() || !button->clickFunction) continue;
      auto at = platform::pointOnObject(runtime_.input(), *button);
      if (!at) return false;
      for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                        platform::InputEvent::Kind::PointerUp})
        runtime_.input().queue(platform::InputEvent::at(kind, *at));
      runtime_.tick();
      return facial_->toolInUse() && facial_->toolInUse()->inUse();
    }
    return false;
  }
  template <class Condition>
  bool rubWhile(Condition condition) {
    for (int i = 0; i < MOST_TICKS && condition(); ++i) {
      rub();
      runtime_.tick();
    }
    return !condition();
  }
  // Two moves over the first zone.
  void rub() {
    if (!spot_) {
      auto zone = facial_->body().getChildByName(std::string(CareScreen::ZONE_TAG) + "1");
      spot_ = zone ? platform::pointOnObject(runtime_.input(), *zone) : std::nullopt;
      if (!spot_) return;
    }
    wiggle_ = -wiggle_;
    runtime_.input().queue(
        platform::InputEvent::at(platform::InputEvent::Kind::PointerMove, {spot_->x + wiggle_, spot_->y}));
  }

  platform::Runtime runtime_;
  std::shared_ptr<CareScreen> facial_;
  std::shared_ptr<platform::DisplayObject> foam_;
  std::optional<platform::Point> spot_;
  double wiggle_ = 3;
};

template <bool Compose>
void careTick(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "care");
  if (!library) return;
  FoamyFacial facial(library);
  if (!facial.ready()) {
    state.SkipWithError("the facial's foam could not be made and its rinsing tool taken on this artwork");
    return;
  }
  bench_support::timeTicks(state, facial, Compose);
  state.counters["bubbles"] = facial.bubbles();
}

void BM_CareTickLogic(benchmark::State& state) { careTick<false>(state); }
void BM_CareTickSoftware(benchmark::State& state) { careTick<true>(state); }
BENCHMARK(BM_CareTickLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CareTickSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

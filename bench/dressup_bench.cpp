// One tick of the wardrobe in the middle of a page change, on the game's own artwork: the page's
// buttons shrinking and growing while the body zooms in or out, the logic alone and with the
// stage composed on the software path.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "dressup/makeover.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/tween/tween.h"
#include "shell/game.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

// A page change lasts a second (half out, half in); the zoom 0.7 seconds.
constexpr int PAGE_CHANGE_TICKS = 30;
// The makeup page zooms in, the gowns' page zooms out: every change also zooms the body.
constexpr int PAGES[] = {1, 2};

// The wardrobe on the stage, its side panel in, forever between two pages.
class ChangingWardrobe {
 public:
  explicit ChangingWardrobe(const std::shared_ptr<platform::SymbolLibrary>& library) {
    game_ = library->createAs<Game>(bench_support::GAME_CLIP);
    runtime_.stage().addChild(game_);
    screen_ = library->createAs<Makeover>(Game::MAKEOVER_TAG);
    if (!screen_) return;
    runtime_.stage().addChild(screen_);
    runtime_.tick();
    for (int i = 0; i < 3 * PAGE_CHANGE_TICKS; ++i) step();  // the panel's slide and a first change
  }
  ~ChangingWardrobe() { platform::Tween::killAll(); }

  bool ready() const { return screen_ && screen_->panelIn(); }
  // Presses the other page's button as soon as a change is over, then runs one tick.
  void step() {
    if (++sinceClick_ >= PAGE_CHANGE_TICKS) pressPage();
    runtime_.tick();
  }
  const platform::Stage& stage() { return runtime_.stage(); }

 private:
  void pressPage() {
    next_ = (next_ + 1) % std::size(PAGES);
    auto button = screen_->getChildByName("frame" + std::to_string(PAGES[next_]));
    auto at = button ? platform::pointOnObject(runtime_.input(), *button) : std::nullopt;
    if (!at) return;
    for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                      platform::InputEvent::Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *at));
    sinceClick_ = 0;
  }

  platform::Runtime runtime_;
  std::shared_ptr<Game> game_;
  std::shared_ptr<Makeover> screen_;
  int sinceClick_ = PAGE_CHANGE_TICKS;
  size_t next_ = 0;
};

template <bool Compose>
void wardrobeTick(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "dress-up");
  if (!library) return;
  ChangingWardrobe wardrobe(library);
  if (!wardrobe.ready()) {
    state.SkipWithError("the wardrobe did not open its pages on this artwork");
    return;
  }
  bench_support::timeTicks(state, wardrobe, Compose);
}

void BM_WardrobePageChangeTickLogic(benchmark::State& state) { wardrobeTick<false>(state); }
void BM_WardrobePageChangeTickSoftware(benchmark::State& state) { wardrobeTick<true>(state); }
BENCHMARK(BM_WardrobePageChangeTickLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WardrobePageChangeTickSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

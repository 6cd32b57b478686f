// Keyboard play on the title, on the game's own artwork: what a Tab costs (looking over every
// clip button of the stage for those a pointer could press) and what a tick costs while the
// focus ring follows its button.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/keyboard_focus.h"
#include "platform/app/input_event.h"
#include "support/screen_bench.h"
#include "support/title_scene.h"

using namespace odelia;

namespace {

constexpr unsigned TAB_KEY = 9;
// The title's buttons have popped in by then.
constexpr int WARM_UP_TICKS = 70;

class TitleWithFocus {
 public:
  explicit TitleWithFocus(std::string& reason) {
    if (!run_.library()) {
      reason = run_.reason();
      return;
    }
    title_.emplace(run_.library(), WARM_UP_TICKS);
    tab();
    focus_ = std::dynamic_pointer_cast<KeyboardFocus>(title_->stage().getChildByName(KeyboardFocus::NAME));
    if (!focus_ || !focus_->ringShown()) reason = "the title shows no focus ring";
  }
  void tab() {
    for (auto kind : {platform::InputEvent::Kind::KeyDown, platform::InputEvent::Kind::KeyUp}) {
      title_->runtime().input().queue(platform::InputEvent::key(kind, TAB_KEY));
      title_->step();
    }
  }
  void tick() { title_->step(); }
  KeyboardFocus& focus() { return *focus_; }

 private:
  const bench_support::GameRun run_;  // made first
  std::optional<bench_support::TitleScene> title_;
  std::shared_ptr<KeyboardFocus> focus_;
};

void BM_FocusReachableButtonsOnTheTitle(benchmark::State& state) {
  std::string reason;
  TitleWithFocus title(reason);
  if (!reason.empty()) {
    state.SkipWithError(reason.c_str());
    return;
  }
  size_t buttons = 0;
  for (auto _ : state) buttons = title.focus().reachableButtons().size();
  state.counters["buttons"] = double(buttons);
}

void BM_TitleTickWithTheFocusRing(benchmark::State& state) {
  std::string reason;
  TitleWithFocus title(reason);
  if (!reason.empty()) {
    state.SkipWithError(reason.c_str());
    return;
  }
  for (auto _ : state) title.tick();
}

}  // namespace

BENCHMARK(BM_FocusReachableButtonsOnTheTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleTickWithTheFocusRing)->Unit(benchmark::kMicrosecond);

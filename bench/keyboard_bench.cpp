// Keyboard play on the title, on the game's own artwork: what a Tab costs (looking over every
// clip button of the stage for those a pointer could press) and what a tick costs while the
// focus ring follows its button.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/keyboard_focus.h"
#include "game/game_classes.h"
#include "platform/app/input_event.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/tween/tween.h"
#include "shell/game.h"

using namespace odelia;

namespace {

constexpr unsigned TAB_KEY = 9;
// The title's buttons have popped in by then.
constexpr int WARM_UP_TICKS = 70;

class TitleWithFocus {
 public:
  explicit TitleWithFocus(std::string& reason) {
    registerGameClasses();
    auto library = std::make_shared<platform::SymbolLibrary>();
    try {
      library->loadFile(platform::assetPath("game.xml"));
    } catch (const std::exception& e) {
      reason = e.what();
      return;
    }
    Game::setStartScreen("Titlescreen");
    root_ = library->createAs<platform::MovieClip>("Main");
    runtime_.stage().addChild(root_);
    for (int i = 0; i < WARM_UP_TICKS; ++i) runtime_.tick();
    tab();
    focus_ = std::dynamic_pointer_cast<KeyboardFocus>(runtime_.stage().getChildByName(KeyboardFocus::NAME));
    if (!focus_ || !focus_->ringShown()) reason = "the title shows no focus ring";
  }
  ~TitleWithFocus() {
    platform::Tween::killAll();
    Game::setStartScreen("");
  }
  void tab() {
    for (auto kind : {platform::InputEvent::Kind::KeyDown, platform::InputEvent::Kind::KeyUp}) {
      runtime_.input().queue(platform::InputEvent::key(kind, TAB_KEY));
      runtime_.tick();
    }
  }
  void tick() { runtime_.tick(); }
  KeyboardFocus& focus() { return *focus_; }

 private:
  platform::Runtime runtime_;
  std::shared_ptr<platform::MovieClip> root_;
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

// Clicking Play on the preloader, on the game's own artwork: the game started as the program
// starts it, every tick composed at the stage's size, until the play button shows; then the tick
// of the click and the ticks after it, each with its composition, as the player waits for the
// title. The figure is the click's tick and its frame; each later frame is a counter beside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/display/movie_clip.h"
#include "platform/tween/tween.h"
#include "shell/game.h"
#include "shell/preloader_splash.h"
#include "support/compose_choice.h"
#include "support/screen_bench.h"

namespace {

// Frames timed after the click's own.
constexpr int FRAMES_AFTER = 3;
// The play button has shown by then, with room to spare.
constexpr int MOST_PRELOADER_TICKS = 600;
constexpr const char* PRELOADER = "preloader";
constexpr const char* PLAY_BUTTON_PATH = "preloader/playButton";

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game on the preloader with its play button showing, composed every tick as a window does.
class PreloaderScene {
 public:
  PreloaderScene(const std::shared_ptr<platform::SymbolLibrary>& library, const bench_support::Composing& composing)
      : canvas_(bench_support::canvasComposing(composing)) {
    odelia::Game::setStartScreen("");
    root_ = library->createAs<platform::MovieClip>("Main");
    if (!root_) return;
    runtime_.stage().addChild(root_);
    for (int i = 0; i < MOST_PRELOADER_TICKS && !waitingForPlay(); ++i) frame();
  }
  ~PreloaderScene() { platform::Tween::killAll(); }
  PreloaderScene(const PreloaderScene&) = delete;
  PreloaderScene& operator=(const PreloaderScene&) = delete;

  // The preloader has played on to its play button and stopped there.
  bool waitingForPlay() {
    auto preloader = std::dynamic_pointer_cast<odelia::PreloaderSplash>(
        platform::findObjectByPath(runtime_.stage(), PRELOADER));
    return preloader && preloader->currentFrame() == odelia::PreloaderSplash::BUTTONS_FRAME;
  }
  // Queues a click on the play button, played by the next tick.
  bool queueClick() {
    auto button = waitingForPlay() ? platform::findObjectByPath(runtime_.stage(), PLAY_BUTTON_PATH) : nullptr;
    if (!button) return false;
    auto at = platform::pointOnObject(runtime_.input(), *button);
    if (!at) return false;
    using Kind = platform::InputEvent::Kind;
    for (Kind kind : {Kind::PointerMove, Kind::PointerDown, Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *at));
    return true;
  }
  // One tick and its composition.
  void frame() {
    runtime_.tick();
    canvas_->render(runtime_.stage(), {});
  }
  bool onTitle() const {
    auto game = odelia::Game::singleton();
    return game && game->currentLabel() == odelia::Game::TITLESCREEN_TAG;
  }

 private:
  platform::Runtime runtime_;
  std::unique_ptr<platform::OffscreenCanvas> canvas_;
  std::shared_ptr<platform::MovieClip> root_;
};

void BM_PlayClickFrame(benchmark::State& state) {
  const bench_support::GameRun run;
  const auto library = run.libraryFor(state, "game");
  if (!library) return;
  const bench_support::Composing composing = bench_support::composingOf(state);
  double after[FRAMES_AFTER] = {};
  for (auto _ : state) {
    state.PauseTiming();
    {
      PreloaderScene scene(library, composing);
      if (!scene.queueClick()) {
        state.SkipWithError("the preloader's play button never showed");
        return;
      }
      state.ResumeTiming();
      scene.frame();
      state.PauseTiming();
      if (!scene.onTitle()) {
        state.SkipWithError("the click did not show the title");
        return;
      }
      for (double& ms : after) {
        const auto start = std::chrono::steady_clock::now();
        scene.frame();
        ms += millisecondsSince(start);
      }
    }
    state.ResumeTiming();
  }
  for (int i = 0; i < FRAMES_AFTER; ++i)
    state.counters["next" + std::to_string(i + 1) + "_ms"] =
        benchmark::Counter(after[i], benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PlayClickFrame)
    ->Apply(bench_support::bothWays)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

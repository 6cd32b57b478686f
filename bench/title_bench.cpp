// A tick of the title screen at rest, on the game's own artwork, composed on the software path
// the classic way and today's, at the stage's size and at twice it: its backdrop, arch, logo and
// standing figure hold still while its buttons and figure animate.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/runtime.h"
#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/tween/tween.h"
#include "shell/game.h"
#include "support/screen_bench.h"

using namespace odelia;

namespace {

// The title's buttons have popped in by then.
constexpr int WARM_UP_TICKS = 90;

class RestingTitle {
 public:
  explicit RestingTitle(std::string& reason) {
    registerGameClasses();
    auto library = std::make_shared<platform::SymbolLibrary>();
    try {
      library->loadFile(platform::assetPath("game.xml"));
    } catch (const std::exception& e) {
      reason = e.what();
      return;
    }
    Game::setStartScreen(Game::TITLESCREEN_TAG);
    root_ = library->createAs<platform::MovieClip>("Main");
    runtime_.stage().addChild(root_);
    for (int i = 0; i < WARM_UP_TICKS; ++i) step();
    if (!root_ || root_->numChildren() == 0) reason = "the game shows nothing";
  }
  ~RestingTitle() {
    platform::Tween::killAll();
    Game::setStartScreen("");
  }
  void step() { runtime_.tick(); }
  const platform::Stage& stage() { return runtime_.stage(); }

 private:
  platform::Runtime runtime_;
  std::shared_ptr<platform::MovieClip> root_;
};

void BM_TitleTickSoftware(benchmark::State& state) {
  std::string reason;
  RestingTitle title(reason);
  if (!reason.empty()) {
    state.SkipWithError(reason.c_str());
    return;
  }
  bench_support::timeTicks(state, title, bench_support::composingOf(state));
}

}  // namespace

BENCHMARK(BM_TitleTickSoftware)->Apply(bench_support::bothWaysAtBothSizes)->Unit(benchmark::kMillisecond);

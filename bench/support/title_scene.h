#pragma once
// The game from its root, started on the title as a player sees it after the preloader, on the
// game's own artwork, for the benchmarks that time the title.

#include <memory>

#include "platform/app/runtime.h"
#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"
#include "platform/os/random.h"
#include "platform/tween/tween.h"
#include "shell/game.h"

namespace bench_support {

class TitleScene {
 public:
  // Runs `warmUpTicks` ticks first (the title's buttons have popped in after about 70).
  TitleScene(const std::shared_ptr<platform::SymbolLibrary>& library, int warmUpTicks) {
    platform::seedRandom(1);
    odelia::Game::setStartScreen(odelia::Game::TITLESCREEN_TAG);
    root_ = library->createAs<platform::MovieClip>("Main");
    if (!root_) return;
    runtime_.stage().addChild(root_);
    for (int i = 0; i < warmUpTicks; ++i) step();
  }
  ~TitleScene() {
    platform::Tween::killAll();
    odelia::Game::setStartScreen("");
  }
  TitleScene(const TitleScene&) = delete;
  TitleScene& operator=(const TitleScene&) = delete;

  // The library had a root and the game shows something.
  bool ready() const { return root_ && root_->numChildren() > 0; }
  void step() { runtime_.tick(); }
  platform::Runtime& runtime() { return runtime_; }
  const platform::Stage& stage() { return runtime_.stage(); }

 private:
  platform::Runtime runtime_;
  std::shared_ptr<platform::MovieClip> root_;
};

}  // namespace bench_support

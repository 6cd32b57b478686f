#pragma once
// What the screens' benchmarks share: the game's library with a game clip of their own, and the
// timed loop of a screen's ticks, alone or each also composed on the software path.

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "game/game_classes.h"
#include "platform/context.h"
#include "platform/display/stage.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"
#include "platform/render/compositor.h"
#include "platform/render/offscreen_canvas.h"
#include "compose_choice.h"

namespace bench_support {

// The symbol name of the benchmarks' own game clip, which holds the progress state the screens read.
constexpr const char* GAME_CLIP = "BenchGameClip";

// The game's library with GAME_CLIP added; null, with the reason, when the artwork is not there.
inline std::shared_ptr<platform::SymbolLibrary> gameLibrary(std::string& reason) {
  odelia::registerGameClasses();
  auto library = std::make_shared<platform::SymbolLibrary>();
  try {
    library->loadFile(platform::assetPath("game.xml"));
    platform::SymbolDef game;
    game.name = GAME_CLIP;
    game.className = "Game";
    library->add(game);
  } catch (const std::exception& e) {
    reason = e.what();
    return nullptr;
  }
  return library;
}

// One benchmark's run of the game: a runtime context of its own, made before anything else, and
// the game's library loaded in it. The game's music, sounds, tweens and settings end with the run,
// so one benchmark's music does not play on under the next one's figures.
class GameRun {
 public:
  GameRun() : library_(gameLibrary(reason_)) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  // Null when the artwork is not there, with the reason.
  const std::shared_ptr<platform::SymbolLibrary>& library() const { return library_; }
  const std::string& reason() const { return reason_; }
  // The library; null once the benchmark is skipped, saying which artwork it lacked.
  std::shared_ptr<platform::SymbolLibrary> libraryFor(benchmark::State& state, const std::string& artwork) const {
    if (!library_) state.SkipWithError(("no " + artwork + " artwork: " + reason_).c_str());
    return library_;
  }

 private:
  platform::Context context_;
  std::string reason_;
  std::shared_ptr<platform::SymbolLibrary> library_;
};

// The share of the frame's pixels the compositor's last draw drew again.
inline double redrawnShare(const platform::Compositor& compositor, int width, int height) {
  const auto& changed = compositor.changedLastDraw();
  if (!changed) return 1;
  double pixels = 0;
  for (const SDL_Rect& rect : *changed) pixels += double(rect.w) * rect.h;
  return pixels / (double(width) * height);
}

// Times one `scene.step()` per iteration, then `afterStep()`; with `composing` each tick is also
// drawn on the software path, and the rasters made per tick and the quads of the last frame are
// counted.
template <class Scene, class AfterStep>
void timeTicks(benchmark::State& state, Scene& scene, std::optional<Composing> composing, AfterStep afterStep) {
  std::unique_ptr<platform::OffscreenCanvas> canvas;
  const platform::Matrix stageToPixels{double(composing ? composing->scale : 1), 0, 0,
                                       double(composing ? composing->scale : 1), 0, 0};
  if (composing) {
    canvas = canvasComposing(*composing);
    canvas->render(scene.stage(), stageToPixels);
  }
  const uint64_t rastersBefore = canvas ? canvas->compositor().rastersMade() : 0;
  double redrawn = 0;
  for (auto _ : state) {
    scene.step();
    if (canvas) {
      canvas->render(scene.stage(), stageToPixels);
      redrawn += redrawnShare(canvas->compositor(), canvas->width(), canvas->height());
    }
    afterStep();
  }
  if (!canvas) return;
  state.counters["rasters/tick"] = benchmark::Counter(double(canvas->compositor().rastersMade() - rastersBefore),
                                                      benchmark::Counter::kAvgIterations);
  const auto& quads = canvas->compositor().quadsLastDraw();
  state.counters["quads"] = quads.drawn;
  state.counters["unblended"] = quads.unblended;
  state.counters["covered"] = quads.covered;
  state.counters["unchanged"] = quads.unchanged;
  state.counters["bound_ms"] = composing->boundMs();
  state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
  state.counters["flattened_MB"] = double(canvas->compositor().flattenedBytes()) / double(1 << 20);
}

template <class Scene>
void timeTicks(benchmark::State& state, Scene& scene, bool compose) {
  timeTicks(state, scene, compose ? std::optional<Composing>(Composing{}) : std::nullopt, [] {});
}

template <class Scene, class AfterStep>
void timeTicks(benchmark::State& state, Scene& scene, bool compose, AfterStep afterStep) {
  timeTicks(state, scene, compose ? std::optional<Composing>(Composing{}) : std::nullopt, afterStep);
}

template <class Scene>
void timeTicks(benchmark::State& state, Scene& scene, const Composing& composing) {
  timeTicks(state, scene, std::optional<Composing>(composing), [] {});
}

}  // namespace bench_support

// One tick of the display list's lifecycle without drawing: playheads, tween clock, broadcasts,
// construction and frame scripts over a busy scene.

#include <benchmark/benchmark.h>

#include "platform/app/runtime.h"
#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

// A dot shape; its look does not matter here.
class DotGraphic : public Graphic {
 public:
  Rect bounds(bool) const override { return {-5, -5, 10, 10}; }
  bool hitTest(Point p) const override { return p.x * p.x + p.y * p.y <= 25; }
  void paint(PaintContext&) const override {}
  std::string cacheKey() const override { return "dot"; }
};

std::shared_ptr<SymbolLibrary> busyLibrary() {
  auto library = std::make_shared<SymbolLibrary>();
  SymbolDef dot;
  dot.name = "Dot";
  dot.kind = SymbolKind::Shape;
  dot.graphic = std::make_shared<DotGraphic>();
  library->add(dot);
  // A 30-frame clip: a dot motion-tweened across the first 20 frames, another appearing at 10.
  SymbolDef mover;
  mover.name = "Mover";
  mover.timeline.totalFrames = 30;
  Placement a;
  a.symbol = "Dot";
  a.name = "a";
  Placement b = a;
  b.x = 100;
  b.rotation = 90;
  mover.timeline.layers.push_back({"move", {{1, {a}, "quadOut"}, {20, {b}, ""}}});
  Placement late = a;
  late.name = "late";
  mover.timeline.layers.push_back({"late", {{1, {}, ""}, {10, {late}, ""}}});
  library->add(mover);
  return library;
}

void BM_DisplayListTick(benchmark::State& state) {
  auto library = busyLibrary();
  Runtime runtime;
  std::vector<Listener> listeners;
  for (int i = 0; i < 100; ++i) {
    auto clip = library->create("Mover");
    clip->setPosition({double(i % 10) * 80, double(i / 10) * 60});
    runtime.stage().addChild(clip);
    listeners.push_back(makeListener([](Event&) {}));
    clip->addEventListener(Event::ENTER_FRAME, listeners.back());
    TweenVars pulse;
    pulse.properties = {{"alpha", 0.5}};
    pulse.repeat = -1;
    pulse.yoyo = true;
    Tween::to(clip, 2, pulse);
  }
  for (auto _ : state) runtime.tick();
  state.counters["objects"] = 300;
  Tween::killAll();
}
BENCHMARK(BM_DisplayListTick)->Unit(benchmark::kMillisecond);

}  // namespace

// Composition and rasterisation costs: a busy 800 x 600 frame of 200 objects (some rotated and
// moved every tick, text fields, one glowing) on the software path and through an accelerated
// (OpenGL) renderer, the first frame that rasterises everything, and the raster cost of single
// SVG shapes and texts.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/render/compositor.h"
#include "platform/render/graphics.h"
#include "platform/render/handles.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/render/raster_image.h"
#include "support/compose_choice.h"

using namespace platform;

namespace {

// A flower with gradient petals, outlined like the game's artwork.
std::string flowerSvg(const std::string& petal) {
  std::string petals;
  for (int i = 0; i < 8; ++i)
    petals += "<ellipse cx=\"0\" cy=\"-22\" rx=\"11\" ry=\"20\" transform=\"rotate(" + std::to_string(i * 45) + ")\"/>";
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-50 -50 100 100">
    <defs><radialGradient id="p"><stop offset="0" stop-color="#FFF8EE"/>
      <stop offset="1" stop-color=")svg" + petal + R"svg("/></radialGradient></defs>
    <g fill="url(#p)" stroke="#7A4A3A" stroke-width="2.5" stroke-linejoin="round">)svg" + petals + R"svg(</g>
    <circle r="12" fill="#F2C45A" stroke="#7A4A3A" stroke-width="2.5"/>
    <path d="M-5 -3 q5 6 10 0" fill="none" stroke="#7A4A3A" stroke-width="2" stroke-linecap="round"/></svg>)svg";
}

const char* const PETAL_COLOURS[] = {"#F7C6D0", "#E8739E", "#C9B6E4", "#BDE6D4", "#BFE3F5"};

std::string backdropSvg() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 600">
    <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#BFE3F5"/>
      <stop offset="1" stop-color="#FFF8EE"/></linearGradient></defs>
    <rect width="800" height="600" fill="url(#sky)"/>
    <path d="M0 420 Q200 360 400 420 T800 420 V600 H0 Z" fill="#BDE6D4" stroke="#7A4A3A" stroke-width="3"/>
    </svg>)svg";
}

// The scene and the objects that move every tick.
struct BusyScene {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::vector<std::shared_ptr<DisplayObject>> spinning;
  std::vector<std::shared_ptr<DisplayObject>> drifting;

  BusyScene() {
    root->addChild(std::make_shared<Shape>(makeSvgGraphic(backdropSvg(), "backdrop")));
    std::vector<GraphicPtr> flowers;
    for (const char* colour : PETAL_COLOURS) flowers.push_back(makeSvgGraphic(flowerSvg(colour), colour));
    for (int i = 0; i < 150; ++i) {
      auto flower = std::make_shared<Shape>(flowers[size_t(i) % flowers.size()]);
      flower->setPosition({40.0 + (i % 15) * 52, 40.0 + (i / 15) * 56});
      flower->setScale(0.4 + (i % 4) * 0.15);
      if (i % 5 == 0) spinning.push_back(flower);
      if (i % 7 == 0) drifting.push_back(flower);
      root->addChild(flower);
    }
    for (int i = 0; i < 45; ++i) {
      auto label = std::make_shared<TextField>();
      TextFormat format;
      format.font = i % 3 ? "Comfortaa" : "Lobster";
      format.size = 18 + (i % 3) * 6;
      format.align = TextAlign::Center;
      label->setFormat(format);
      label->setBox(140, 40);
      label->setText(i % 2 ? "Score " + std::to_string(i * 10) : "Odelia's Big Day");
      label->setPosition({(i % 5) * 160.0, 60.0 + (i / 5) * 60});
      root->addChild(label);
    }
    for (int i = 0; i < 3; ++i) {
      auto panel = std::make_shared<Shape>();
      panel->fillRect({0, 0, 120, 60}, 0xFFF8EE, 0.8);
      panel->setPosition({100.0 + i * 250, 520});
      root->addChild(panel);
    }
    auto button = std::make_shared<Shape>(flowers[1]);
    button->setPosition({700, 520});
    GlowFilter glow;
    glow.color = 0xF2C45A;
    glow.blurX = glow.blurY = 12;
    glow.quality = 2;
    button->setFilters({glow});
    root->addChild(button);
  }

  // One tick of animation: rotations and translations, which reuse their rasters.
  void animate(int tick) {
    for (auto& object : spinning) object->setRotation(object->rotation() + 7);
    for (auto& object : drifting) object->setX(object->x() + std::sin(tick * 0.1) * 2);
  }
};

// Arguments: the way of composing (0 the classic one, 1 today's), the scale of the frame.
void BM_BusyFrameSoftware(benchmark::State& state) {
  BusyScene scene;
  const bench_support::Composing composing = bench_support::composingOf(state);
  auto canvas = bench_support::canvasComposing(composing, 800, 600);
  const Matrix toPixels{double(composing.scale), 0, 0, double(composing.scale), 0, 0};
  canvas->render(*scene.root, toPixels);
  int tick = 0;
  for (auto _ : state) {
    scene.animate(++tick);
    canvas->render(*scene.root, toPixels);
  }
  state.counters["objects"] = double(scene.root->numChildren());
  state.counters["cores"] = double(std::thread::hardware_concurrency());
  state.counters["bound_ms"] = composing.boundMs();
}
BENCHMARK(BM_BusyFrameSoftware)->Apply(bench_support::bothWaysAtBothSizes)->Unit(benchmark::kMillisecond);

// An accelerated renderer on a hidden window, on the desktop's display when there is one and on
// SDL's offscreen driver otherwise. Frames are drawn into the window and presented, as the game
// does, but without waiting for the vertical sync.
class AcceleratedWindow {
 public:
  AcceleratedWindow(int width, int height) {
    if (!std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_.reset(SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN));
    if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (renderer_) compositor_ = std::make_unique<Compositor>(renderer_.get());
  }
  ~AcceleratedWindow() {
    compositor_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  AcceleratedWindow(const AcceleratedWindow&) = delete;
  AcceleratedWindow& operator=(const AcceleratedWindow&) = delete;

  bool ready() const { return compositor_ != nullptr; }
  std::string rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "?";
  }
  void render(const DisplayObject& root, const Matrix& stageToPixels) {
    SDL_SetRenderDrawColor(renderer_.get(), 255, 255, 255, 255);
    SDL_RenderClear(renderer_.get());
    compositor_->draw(root, stageToPixels);
    SDL_RenderPresent(renderer_.get());
  }

 private:
  render::WindowPtr window_;
  render::RendererPtr renderer_;
  std::unique_ptr<Compositor> compositor_;
};

void BM_BusyFrameAccelerated(benchmark::State& state) {
  BusyScene scene;
  AcceleratedWindow window(800, 600);
  if (!window.ready()) {
    state.SkipWithError((std::string("no accelerated renderer: ") + SDL_GetError()).c_str());
    return;
  }
  window.render(*scene.root, {});
  int tick = 0;
  for (auto _ : state) {
    scene.animate(++tick);
    window.render(*scene.root, {});
  }
  state.SetLabel(window.rendererName());
  state.counters["cores"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_BusyFrameAccelerated)->Unit(benchmark::kMillisecond);

// The first frame of a screen: every raster is made.
void BM_FirstFrameSoftware(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) {
    OffscreenCanvas canvas(800, 600);
    canvas.render(*scene.root, {});
  }
}
BENCHMARK(BM_FirstFrameSoftware)->Unit(benchmark::kMillisecond);

// A lace frame round the whole screen, registered at its centre.
std::string laceFrameSvg() {
  std::string dots;
  for (int k = 0; k < 25; ++k)
    dots += "<circle cx=\"" + std::to_string(k * 28 - 336) + "\" cy=\"-276\" r=\"9\"/><circle cx=\"" +
            std::to_string(k * 28 - 336) + "\" cy=\"276\" r=\"9\"/>";
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-402 -302 804 604">
    <path d="M -400 -300 L 400 -300 L 400 300 L -400 300 Z M -376 -276 L 376 -276 L 376 276 L -376 276 Z"
          fill="#FFF8EE" fill-rule="evenodd"/>
    <g fill="#FFF8EE" stroke="#D9BFA8" stroke-width="2">)svg" + dots + "</g></svg>";
}

// The frame zooms in from three times its size over a second, then rests while its raster
// settles: the worst tick of the zoom is what a player would see as a stutter.
void BM_ZoomFromAfarSoftware(benchmark::State& state) {
  auto root = std::make_shared<Sprite>();
  root->addChild(std::make_shared<Shape>(makeSvgGraphic(backdropSvg(), "backdrop")));
  auto frame = std::make_shared<Shape>(makeSvgGraphic(laceFrameSvg(), "lace"));
  frame->setPosition({400, 300});
  root->addChild(frame);
  constexpr int ZOOM_TICKS = 30, REST_TICKS = 5;
  double worst = 0;
  for (auto _ : state) {
    OffscreenCanvas canvas(800, 600);
    for (int tick = 0; tick <= ZOOM_TICKS + REST_TICKS; ++tick) {
      double done = std::min(1.0, double(tick) / ZOOM_TICKS);
      frame->setScale(3 - 2 * (1 - (1 - done) * (1 - done)));
      auto started = std::chrono::steady_clock::now();
      canvas.render(*root, {});
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
  }
  state.counters["worst tick ms"] = worst;
}
BENCHMARK(BM_ZoomFromAfarSoftware)->Unit(benchmark::kMillisecond);

void BM_RasterizeSvgShape(benchmark::State& state) {
  GraphicPtr flower = makeSvgGraphic(flowerSvg("#E8739E"), "flower");
  double scale = double(state.range(0));
  render::RasterGeometry geometry = render::RasterGeometry::cover(flower->bounds(true), render::Scale{scale, scale});
  for (auto _ : state) benchmark::DoNotOptimize(render::rasterizeGraphic(*flower, geometry));
  state.SetLabel(std::to_string(geometry.width) + "x" + std::to_string(geometry.height) + " px");
}
BENCHMARK(BM_RasterizeSvgShape)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_RasterizeText(benchmark::State& state) {
  TextFormat format;
  format.font = "Lobster";
  format.size = 36;
  GraphicPtr text = makeTextGraphic("Odelia's Big Day", format, 300, 50, true);
  render::RasterGeometry geometry = render::RasterGeometry::cover(text->bounds(true), render::Scale{1, 1});
  for (auto _ : state) benchmark::DoNotOptimize(render::rasterizeGraphic(*text, geometry));
}
BENCHMARK(BM_RasterizeText)->Unit(benchmark::kMicrosecond);

}  // namespace

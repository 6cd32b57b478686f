// What refusing hostile artwork costs: a chain of clips 20 000 deep, a series sure to expand past
// the limit, and a screenshot of a scene blown up a hundredfold, with the bytes of rasters it
// took against the picture's budget.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/library/symbol_library.h"
#include "platform/render/compositor.h"
#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"

using namespace platform;

namespace {

std::string deepChain(int count) {
  std::string text = "<library><shape name='Dot'><svg viewBox='0 0 4 4'><rect width='4' height='4'/></svg></shape>";
  for (int i = 0; i < count; ++i)
    text += "<clip name='C" + std::to_string(i) + "'><layer><place symbol='" +
            (i + 1 < count ? "C" + std::to_string(i + 1) : std::string("Dot")) + "'/></layer></clip>";
  return text + "</library>";
}

void BM_RefuseAChainOfClips20000Deep(benchmark::State& state) {
  const std::string text = deepChain(20000);
  for (auto _ : state) {
    SymbolLibrary library;
    library.loadText(text, "deep.xml");
    try {
      library.validate();
      state.SkipWithError("the chain was accepted");
    } catch (const AssetError&) {
    }
  }
}
BENCHMARK(BM_RefuseAChainOfClips20000Deep)->Unit(benchmark::kMillisecond);

void BM_RefuseASeriesSureToExpandPastTheLimit(benchmark::State& state) {
  for (auto _ : state) {
    SymbolLibrary library;
    try {
      library.loadText("<library><series count='10000'><series count='10000'><a/></series></series></library>",
                       "series.xml");
      state.SkipWithError("the series was accepted");
    } catch (const AssetError&) {
    }
  }
}
BENCHMARK(BM_RefuseASeriesSureToExpandPastTheLimit)->Unit(benchmark::kMillisecond);

// Twelve circles, each blown up a hundredfold: most of each lies off the picture.
void BM_ScreenshotOfArtBlownUpAHundredfold(benchmark::State& state) {
  auto root = std::make_shared<Sprite>();
  for (int i = 0; i < 12; ++i) {
    std::string svg = "<svg viewBox='0 0 40 40'><circle cx='20' cy='20' r='" + std::to_string(10 + i) +
                      "' fill='#3060C0'/></svg>";
    auto shape = std::make_shared<Shape>(makeSvgGraphic(svg, "circle " + std::to_string(i)));
    shape->setPosition({i * 60.0 - 1800, -1800});
    shape->setScale(100);
    root->addChild(shape);
  }
  size_t rasterBytes = 0;
  for (auto _ : state) {
    OffscreenCanvas canvas(800, 600);
    if (!canvas.render(*root, {})) state.SkipWithError("over the budget");
    rasterBytes = canvas.compositor().rasterBytesLastDraw();
  }
  state.counters["raster_MB"] = double(rasterBytes) / (1 << 20);
  state.counters["budget_MB"] = double(OffscreenCanvas::PICTURE_BUDGET_BYTES) / (1 << 20);
}
BENCHMARK(BM_ScreenshotOfArtBlownUpAHundredfold)->Unit(benchmark::kMillisecond);

}  // namespace

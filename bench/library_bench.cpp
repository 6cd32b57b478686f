// Start-up with a large library: a file of shapes (about 850 bytes of SVG each, every one different)
// and a scene that shows two dozen of them. Each run loads the file into a fresh library and draws
// the scene's first frame, as the game starts; beside the time it prints the bound of half a second
// and the memory the library and the frame took, which follow what is on screen (the shapes drawn
// are parsed and rastered, the others kept as text). RSS_MB is the process's with the library and
// its frame alive; run one size alone (--benchmark_filter=.../12800) for a figure of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"
#include "platform/library/symbol_library.h"
#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"
#include "support/temp_folder.h"

using namespace platform;

namespace {

constexpr double BOUND_SECONDS = 0.5;
constexpr int SHAPES_SHOWN = 24;

// A flower-like shape of its own colours and proportions, about 850 bytes.
std::string shapeSvg(int i) {
  auto hex = [](int value) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int shift = 20; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    return text;
  };
  const std::string petal = hex(0xE0A0B0 ^ (i * 2654435761u & 0x3F3F3F)), centre = hex(0xF2C45A ^ (i & 0x1F1F));
  const std::string r = std::to_string(10 + i % 13), d = std::to_string(18 + i % 7);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-50 -50 100 100\">"
                    "<g fill=\"#" + petal + "\" stroke=\"#7A4A3A\" stroke-width=\"2.5\" stroke-linejoin=\"round\">";
  for (int k = 0; k < 6; ++k)
    svg += "<ellipse cx=\"0\" cy=\"-" + d + "\" rx=\"" + r + "\" ry=\"" + d + "\" transform=\"rotate(" +
           std::to_string(k * 60 + i % 60) + ")\"/>";
  svg += "</g><circle r=\"" + std::to_string(8 + i % 5) + "\" fill=\"#" + centre +
         "\" stroke=\"#7A4A3A\" stroke-width=\"2.5\"/>"
         "<path d=\"M-5 -3 q5 6 10 0\" fill=\"none\" stroke=\"#7A4A3A\" stroke-width=\"2\" stroke-linecap=\"round\"/>"
         "<path d=\"M-30 38 C -18 30 -8 44 0 36 C 8 44 18 30 30 38\" fill=\"none\" stroke=\"#5E8C4A\" "
         "stroke-width=\"3\" stroke-linecap=\"round\"/></svg>";
  return svg;
}

// Writes the library: `shapes` shapes and a scene placing the first few across the stage.
std::string writeLibrary(const testing_support::TempFolder& folder, int shapes) {
  const std::string path = (folder / "library.xml").string();
  std::ofstream file(path);
  file << "<library>\n<clip name=\"Scene\"><layer name=\"shown\">\n";
  for (int i = 0; i < SHAPES_SHOWN; ++i)
    file << "<place symbol=\"Shape" << i * (shapes / SHAPES_SHOWN) << "\" x=\"" << 60 + (i % 6) * 136 << "\" y=\""
         << 80 + (i / 6) * 145 << "\"/>\n";
  file << "</layer></clip>\n";
  for (int i = 0; i < shapes; ++i) file << "<shape name=\"Shape" << i << "\">" << shapeSvg(i) << "</shape>\n";
  file << "</library>\n";
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void BM_StartWithALargeLibrary(benchmark::State& state) {
  const int shapes = static_cast<int>(state.range(0));
  const testing_support::TempFolder folder("odelia-library-bench");
  const std::string path = writeLibrary(folder, shapes);
  OffscreenCanvas canvas(Stage::WIDTH, Stage::HEIGHT);
  double slowest = 0, resident = 0, residentGrowth = 0;
  for (auto _ : state) {
    const long before = residentKilobytes();
    const auto started = std::chrono::steady_clock::now();
    auto library = std::make_shared<SymbolLibrary>();
    library->loadFile(path);
    DisplayObjectPtr scene = library->create("Scene");
    if (!canvas.render(*scene, {})) state.SkipWithError("the first frame went past its budget");
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    resident = std::max(resident, static_cast<double>(residentKilobytes()) / 1024);
    residentGrowth = std::max(residentGrowth, static_cast<double>(residentKilobytes() - before) / 1024);
    benchmark::DoNotOptimize(scene);
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  state.counters["file_MB"] = static_cast<double>(file.tellg()) / (1 << 20);
  state.counters["slowest_s"] = slowest;
  state.counters["bound_s"] = BOUND_SECONDS;
  state.counters["RSS_MB"] = resident;
  state.counters["RSS_growth_MB"] = residentGrowth;
  state.counters["parsed_svg"] = static_cast<double>(parsedSvgDocuments());
}
BENCHMARK(BM_StartWithALargeLibrary)->Arg(1280)->Arg(12800)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

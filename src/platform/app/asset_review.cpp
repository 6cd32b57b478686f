/*
 * Draws library symbols into PNG files without opening a window, either one symbol at a chosen
 * frame or numbered sheets with many symbols. Both paths build the objects, put them on a
 * temporary stage and pass that stage to savePicture with a matrix that scales and places it.
 * Failures are printed to standard error where they happen, and callers only get a result value.
 */
#include "platform/app/asset_review.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/display/movie_clip.h"
#include "platform/display/stage.h"
#include "platform/render/offscreen_canvas.h"

namespace platform {

namespace {

constexpr double CELL = 200;
constexpr double LABEL_HEIGHT = 28;
constexpr int COLUMNS = 5;
constexpr int ROWS = 4;

// Scripted symbols expect to be on a stage when they are built, as in the game.
std::shared_ptr<Stage> stageWith(const DisplayObjectPtr& object) {
  auto stage = std::make_shared<Stage>();
  stage->addChild(object);
  return stage;
}

// The frame only matters for movie clips; other kinds of symbol are returned as created.
DisplayObjectPtr buildAtFrame(const SymbolLibrary& library, const std::string& symbol, int frame) {
  DisplayObjectPtr object = library.create(symbol);
  if (auto* clip = dynamic_cast<MovieClip*>(object.get())) clip->gotoAndStop(frame);
  return object;
}

// A cell: the symbol fitted into the square above its name.
DisplayObjectPtr cellFor(const SymbolLibrary& library, const std::string& symbol) {
  auto cell = std::make_shared<Sprite>();
  auto backdrop = std::make_shared<Shape>();
  backdrop->fillRect({2, 2, CELL - 4, CELL - 4}, 0xF4EEE6);
  cell->addChild(backdrop);
  DisplayObjectPtr object = buildAtFrame(library, symbol, 1);
  auto holder = std::make_shared<Sprite>();
  holder->addChild(object);
  // Measured in the holder's own space before it is scaled, so fit and the offsets below start
  // from the symbol's natural size.
  Rect b = object->getBounds(holder.get());
  double room = CELL - LABEL_HEIGHT - 12;
  // Room is 200 - 28 - 12 = 160, so a 320 by 80 symbol gets fit 0.5. The cap of 1 keeps small
  // symbols at their natural size, and empty bounds skip the division by zero.
  double fit = b.isEmpty() ? 1 : std::min(room / std::max(b.width, b.height), 1.0);
  holder->setScale(fit);
  // Centres the symbol and cancels the offset of its bounds from the origin. With b.x = -160,
  // width 320 and fit 0.5 the holder goes to x = 86, which puts the left edge at 86 - 80 = 6.
  holder->setPosition({6 + (room - b.width * fit) / 2 - b.x * fit, 6 + (room - b.height * fit) / 2 - b.y * fit});
  cell->addChild(holder);
  auto label = std::make_shared<TextField>();
  TextFormat format;
  format.size = 12;
  format.align = TextAlign::Center;
  label->setFormat(format);
  label->setBox(CELL - 8, LABEL_HEIGHT);
  label->setPosition({4, CELL - LABEL_HEIGHT - 2});
  int frames = 1;
  if (auto* clip = dynamic_cast<MovieClip*>(object.get())) frames = clip->totalFrames();
  label->setText(symbol + (frames > 1 ? " (" + std::to_string(frames) + " frames)" : ""));
  cell->addChild(label);
  return cell;
}

bool savePicture(DisplayObject& root, int width, int height, const Matrix& m, uint32_t background,
                 const std::string& out) {
  // A symbol with empty bounds still gets a canvas of one pixel each way.
  OffscreenCanvas canvas(std::max(width, 1), std::max(height, 1));
  if (!canvas.render(root, m, background)) {
    std::cerr << "odelia: cannot render " << out << ": " << OffscreenCanvas::budgetFault() << "\n";
    return false;
  }
  if (canvas.savePng(out)) return true;
  std::cerr << "odelia: cannot write " << out << ": " << std::strerror(errno) << "\n";
  return false;
}

}  // namespace

bool renderSymbolToPng(const SymbolLibrary& library, const std::string& symbol, int frame, double scale,
                       const std::string& out) {
  try {
    DisplayObjectPtr object = buildAtFrame(library, symbol, frame);
    auto stage = stageWith(object);
    Rect b = object->getBounds(stage.get());
    // Rounded up so that a partly covered edge pixel is kept: 10.2 units at scale 2 make 21
    // pixels.
    double width = std::ceil(b.width * scale), height = std::ceil(b.height * scale);
    // Checked while still a double, because converting a value too large for int is undefined. The
    // throw lands in the catch below, which adds the symbol's name.
    if (std::optional<std::string> fault = OffscreenCanvas::sizeFault(width, height)) throw std::runtime_error(*fault);
    // The translation moves the top left corner of the bounds to pixel (0, 0), wherever the
    // symbol's origin lies.
    return savePicture(*stage, int(width), int(height), Matrix{scale, 0, 0, scale, -b.x * scale, -b.y * scale}, 0, out);
  } catch (const std::exception& e) {
    std::cerr << "odelia: cannot render symbol '" << symbol << "': " << e.what() << "\n";
    return false;
  }
}

int writeContactSheets(const SymbolLibrary& library, const std::string& folder, double scale) {
  std::error_code fault;
  std::filesystem::create_directories(folder, fault);
  const std::vector<std::string> names = library.symbolNames();
  const size_t perSheet = COLUMNS * ROWS;
  int sheets = 0;
  // With 45 names the sheets hold 20, 20 and 5 cells. With no names nothing is written and the
  // result is 0, which is not a failure.
  for (size_t first = 0; first < names.size(); first += perSheet) {
    auto sheet = std::make_shared<Sprite>();
    for (size_t i = first; i < std::min(names.size(), first + perSheet); ++i) {
      try {
        DisplayObjectPtr cell = cellFor(library, names[i]);
        size_t slot = i - first;
        // Slot 7 is column 2, row 1, so its cell goes to (400, 200). The slot follows from the
        // index, so a symbol that fails leaves a gap and the others keep their places.
        cell->setPosition({double(slot % COLUMNS) * CELL, double(slot / COLUMNS) * CELL});
        sheet->addChild(cell);
      } catch (const std::exception& e) {
        std::cerr << "contact sheet: symbol '" << names[i] << "': " << e.what() << "\n";
      }
    }
    auto stage = stageWith(sheet);
    char file[32];
    // Numbering starts at 01. When a save fails the function stops, and sheets saved earlier stay
    // in the folder.
    std::snprintf(file, sizeof file, "/sheet-%02d.png", ++sheets);
    int width = static_cast<int>(COLUMNS * CELL * scale), height = static_cast<int>(ROWS * CELL * scale);
    if (!savePicture(*stage, width, height, Matrix{scale, 0, 0, scale, 0, 0}, 0xFFFFFFFF, folder + file)) return -1;
  }
  return sheets;
}

}  // namespace platform

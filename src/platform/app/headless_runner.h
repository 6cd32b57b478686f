#pragma once
// Runs the game without a window on a virtual clock: ticks as fast as the machine allows, plays
// an input script through the real input path and takes screenshots.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/input_script.h"
#include "platform/app/runtime.h"
#include "platform/library/symbol_library.h"

namespace platform {

class OffscreenCanvas;

class HeadlessRunner {
 public:
  HeadlessRunner(SymbolLibraryPtr library, const std::string& rootSymbol, double scale);
  ~HeadlessRunner();
  Runtime& runtime() { return runtime_; }

  // Runs `ticks` ticks, playing the script's actions at their ticks. Returns false when an
  // action could not be carried out (a named object missing); the reason goes to standard error.
  bool run(uint64_t ticks, const std::vector<ScriptAction>& script);
  // The stage as it shows now, at the runner's scale.
  bool screenshot(const std::string& path);
  // The stage's display tree as text (see describeDisplayTree).
  bool writeTree(const std::string& path);

 private:
  bool perform(const ScriptAction& action);
  bool pointerAction(const ScriptAction& action);

  SymbolLibraryPtr library_;
  Runtime runtime_;
  double scale_;
  std::unique_ptr<OffscreenCanvas> canvas_;  // made at the first screenshot; keeps its rasters
  std::vector<unsigned> keysToRelease_;
};

}  // namespace platform

#pragma once
// The program's entry: reads the command line, loads the symbol library and runs the game in the
// mode asked for (headless run, symbol render, contact sheets; windowed play).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/app/command_line.h"

namespace platform {

struct GameDescription {
  // The game's library, relative to the asset folder. The boot file (when given) is loaded
  // before the first frame and holds the root and what shows while the rest loads; the library
  // file is loaded next, while the game runs, reporting its progress.
  std::string bootLibraryFile;
  std::string libraryFile;
  std::string rootSymbol;  // what goes on the stage at start
  std::string screenSymbol;  // the clip whose frame labels --screen names
  // Registers the game's classes and settings before the library loads.
  std::function<void(const CommandLine&)> setUp;
  // Bytes loaded of the total, as the library file loads.
  std::function<void(uint64_t bytesLoaded, uint64_t bytesTotal)> loadProgress;
};

int runApplication(int argc, const char* const argv[], const GameDescription& game);

}  // namespace platform

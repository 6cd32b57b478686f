#pragma once
// The program's entry: reads the command line, loads the symbol library and runs the game in the
// mode asked for (headless run, symbol render, contact sheets; windowed play).

#include <functional>
#include <string>

#include "platform/app/command_line.h"

namespace platform {

struct GameDescription {
  std::string libraryFile;  // the game's own library, relative to the asset folder
  std::string rootSymbol;   // what goes on the stage at start
  // Registers the game's classes and settings before the library loads.
  std::function<void(const CommandLine&)> setUp;
};

int runApplication(int argc, const char* const argv[], const GameDescription& game);

}  // namespace platform

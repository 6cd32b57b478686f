#pragma once
// The game binary's command line: how to show the game, and the switches that tests, tools and reviewers
// use to run it headless, drive it from an input script and render assets for review.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/text_parsing.h"

namespace platform {

struct CommandLine {
  enum class WindowMode { Default, Windowed, Fullscreen };

  WindowMode windowMode = WindowMode::Default;
  bool mute = false;
  bool help = false;
  bool version = false;
  bool trace = false;                  // debug trace to standard error
  std::string variant;                 // empty: the desktop build
  std::optional<std::uint32_t> seed;   // none: a fresh seed each run
  std::string screen;                  // game clip label to start on; empty: the normal start
  bool headless = false;               // no window, virtual clock
  std::optional<std::uint64_t> ticks;  // stop after this many ticks; none: run until quit
  std::string screenshot;              // PNG of the stage at the end of the run
  std::string input;                   // timed input script
  std::string audioOut;                // WAV of the headless mix
  std::string tree;                    // display tree of the stage at the end of the run, as text
  std::string renderSymbol;            // asset review: render this symbol,
  unsigned frame = 1;                  //   at this frame of its timeline,
  std::string out;                     //   into this PNG
  std::string contactSheet;            // asset review: write contact sheets into this folder
  double scale = 1;                    // scale of rendered pictures (screenshots, symbol renders)
  std::string library;                 // symbol library to load; empty: the game's own
  std::string root;                    // symbol to put on the stage; empty: the game's root

  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// argv[0] is the program name. Options take their value as the next argument or after '='
// ("--seed 7", "--seed=7"). Fails on unknown options, missing or bad values and options that do not go
// together; the message names the option.
Parsed<CommandLine> parseCommandLine(int argc, const char* const argv[]);

// Usage line, then one line per option.
std::string helpText();

}  // namespace platform

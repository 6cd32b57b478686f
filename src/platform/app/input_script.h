#pragma once
// Timed input scripts: one action a line at a tick, played by the headless runner through the real input
// path so that tests and reviewers can drive the game. The syntax is described in docs/input-script.md.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/text_parsing.h"
#include "platform/display/geometry.h"

namespace platform {

struct ScriptAction {
  enum class Kind {
    Move,
    Press,
    Release,
    Click,  // press and release on the same tick
    KeyDown,
    KeyUp,
    KeyStroke,  // key down on the tick, key up on the next one
    Leave,      // the pointer leaves the window
    Blur,       // the window loses focus
    Focus,      // the window gains focus
    Zoom,       // one step of a pinch
    Screenshot,
    Tree,  // the display tree as text
  };
  // Screenshots and trees record the stage once their tick has run (tick 0: before the first).
  bool isRecord() const { return kind == Kind::Screenshot || kind == Kind::Tree; }

  std::uint64_t tick = 0;
  Kind kind = Kind::Move;
  // Pointer actions and zoom act at `point`, or, when `objectPath` is set, on the object it names: child
  // names separated by '/', from the stage when it starts with '/', else the first match in depth order.
  Point point;
  std::string objectPath;
  unsigned keyCode = 0;           // key actions
  double scaleX = 1, scaleY = 1;  // zoom
  std::string file;               // screenshot, tree
  std::size_t line = 0;           // line of the script, for the runner's messages

  friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

// The actions in tick order; actions of the same tick keep the order of their lines. Errors read
// "sourceName:line: what is wrong".
Parsed<std::vector<ScriptAction>> parseInputScript(std::string_view text, std::string_view sourceName);
Parsed<std::vector<ScriptAction>> loadInputScript(const std::string& path);

}  // namespace platform

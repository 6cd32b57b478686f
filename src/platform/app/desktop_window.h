#pragma once
// The game in a desktop window: the stage letterboxed at any size and drawn at the output's
// pixel density, input mapped to the runtime, fullscreen toggles, cursors, and 30 ticks a second
// paced against real time.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/app/runtime.h"
#include "platform/display/display_object.h"

namespace platform {

class FrameStats;

struct DesktopOptions {
  bool fullscreen = false;
  std::optional<uint64_t> ticks;  // close after this many ticks
  DisplayObjectPtr icon;          // drawn as the window's icon, when given
  int width = Stage::WIDTH;       // the window's size at opening, in screen points
  int height = Stage::HEIGHT;
};

class DesktopWindow {
 public:
  // Throws std::runtime_error when no window can be opened.
  DesktopWindow(Runtime& runtime, const DesktopOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Plays until the window closes or the ticks run out.
  void run();
  // One turn of the loop: events, the ticks that are due, a frame. False once the window has
  // closed or the ticks have run out. Lets the game go on while a long job (loading) runs.
  bool step();
  // One frame at once, whatever the clock: the events, a tick, the stage composed and presented;
  // the paced steps go on from it. Shows the first frame as soon as the window is open, and lets
  // benchmarks time frames back to back.
  void frame();
  // The frames shown so far; the trace gets their summary when run() returns.
  const FrameStats& frameStats() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform

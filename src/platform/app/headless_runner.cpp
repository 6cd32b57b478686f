/*
 * Plays a timed script against the game tick by tick, with no window. In each pass it queues the
 * script's input on the runtime's router, runs the tick, then takes the screenshots and trees due
 * at that tick. Objects named by path are turned into stage points at the moment their action is
 * queued. A failed action is reported on standard error and makes the run return false, but the
 * remaining ticks and actions are still played.
 */
#include "platform/app/headless_runner.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/app/display_tree.h"
#include "platform/app/object_path.h"
#include "platform/os/file_save.h"
#include "platform/render/offscreen_canvas.h"

namespace platform {

HeadlessRunner::HeadlessRunner(SymbolLibraryPtr library, const std::string& rootSymbol, double scale)
    : library_(std::move(library)), scale_(scale) {
  // The parameter has been moved from by now, so only the member can be used.
  runtime_.stage().addChild(library_->create(rootSymbol));
}

// Defined here, where OffscreenCanvas is complete: the header only forward-declares it, and
// unique_ptr needs the whole type to delete it.
HeadlessRunner::~HeadlessRunner() = default;

// The script must be in tick order, as parseInputScript leaves it, because the scans stop at the
// first later action. Actions past the last tick are not played.
bool HeadlessRunner::run(uint64_t ticks, const std::vector<ScriptAction>& script) {
  size_t next = 0;
  auto actionsAt = [&](uint64_t tick, bool records) {
    bool ok = true;
    // The scan leaves next alone, since each tick is scanned twice, for input and then for
    // records. perform stands before ok so that an earlier failure does not skip it.
    for (size_t i = next; i < script.size() && script[i].tick <= tick; ++i)
      if (script[i].isRecord() == records) ok = perform(script[i]) && ok;
    return ok;
  };
  bool ok = actionsAt(0, true);
  while (next < script.size() && script[next].tick == 0) ++next;
  for (uint64_t tick = 1; tick <= ticks; ++tick) {
    // A stroke at tick 5 goes down in tick 5 and comes up here in tick 6, ahead of that tick's own
    // input. One made on the last tick stays pending until run is called again.
    for (unsigned key : keysToRelease_) runtime_.input().queue(InputEvent::key(InputEvent::Kind::KeyUp, key));
    keysToRelease_.clear();
    ok = actionsAt(tick, false) && ok;
    runtime_.tick();
    ok = actionsAt(tick, true) && ok;
    while (next < script.size() && script[next].tick <= tick) ++next;
  }
  return ok;
}

bool HeadlessRunner::perform(const ScriptAction& action) {
  using Kind = ScriptAction::Kind;
  InputRouter& input = runtime_.input();
  switch (action.kind) {
    case Kind::Move:
    case Kind::Press:
    case Kind::Release:
    case Kind::Click:
    case Kind::Zoom: return pointerAction(action);
    case Kind::KeyDown: input.queue(InputEvent::key(InputEvent::Kind::KeyDown, action.keyCode)); return true;
    case Kind::KeyUp: input.queue(InputEvent::key(InputEvent::Kind::KeyUp, action.keyCode)); return true;
    case Kind::KeyStroke:
      input.queue(InputEvent::key(InputEvent::Kind::KeyDown, action.keyCode));
      keysToRelease_.push_back(action.keyCode);
      return true;
    case Kind::Leave: input.queue(InputEvent::plain(InputEvent::Kind::PointerLeave)); return true;
    case Kind::Blur: input.queue(InputEvent::plain(InputEvent::Kind::FocusLost)); return true;
    case Kind::Focus: input.queue(InputEvent::plain(InputEvent::Kind::FocusGained)); return true;
    case Kind::Screenshot: return screenshot(action.file);
    case Kind::Tree: return writeTree(action.file);
  }
  // The switch has no default, so a compiler can warn when a new kind is not handled.
  return false;
}

bool HeadlessRunner::pointerAction(const ScriptAction& action) {
  using Kind = ScriptAction::Kind;
  Point at = action.point;
  if (!action.objectPath.empty()) {
    // Looked up before the tick runs, so the point comes from the stage as the previous tick left
    // it.
    DisplayObjectPtr object = findObjectByPath(runtime_.stage(), action.objectPath);
    std::optional<Point> onIt = object ? pointOnObject(runtime_.input(), *object) : std::nullopt;
    if (!onIt) {
      std::cerr << "input script line " << action.line << ": no object '" << action.objectPath
                << "' under the pointer at tick " << action.tick << "\n";
      return false;
    }
    at = *onIt;
  }
  InputRouter& input = runtime_.input();
  auto queue = [&](InputEvent::Kind kind) { input.queue(InputEvent::at(kind, at)); };
  switch (action.kind) {
    case Kind::Move: queue(InputEvent::Kind::PointerMove); break;
    case Kind::Press: queue(InputEvent::Kind::PointerDown); break;
    case Kind::Release: queue(InputEvent::Kind::PointerUp); break;
    case Kind::Click:
      // Leading with a move lets the router bring the pointer to the point before the button goes
      // down.
      queue(InputEvent::Kind::PointerMove);
      queue(InputEvent::Kind::PointerDown);
      queue(InputEvent::Kind::PointerUp);
      break;
    case Kind::Zoom:
      input.queue(InputEvent::zoom(at, action.scaleX, action.scaleY));
      break;
    default: break;
  }
  return true;
}

bool HeadlessRunner::writeTree(const std::string& path) {
  std::string text = describeDisplayTree(runtime_.stage());
  if (writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) return true;
  std::cerr << "odelia: cannot write the display tree " << path << ": " << std::strerror(errno) << "\n";
  return false;
}

bool HeadlessRunner::screenshot(const std::string& path) {
  // The first screenshot fixes the canvas size for later ones; the casts drop any fraction of a
  // pixel.
  if (!canvas_)
    canvas_ = std::make_unique<OffscreenCanvas>(static_cast<int>(Stage::WIDTH * scale_),
                                                static_cast<int>(Stage::HEIGHT * scale_));
  if (!canvas_->render(runtime_.stage(), Matrix{scale_, 0, 0, scale_, 0, 0}, 0xFFFFFFFF)) {
    std::cerr << "odelia: cannot take the screenshot " << path << ": " << OffscreenCanvas::budgetFault() << "\n";
    return false;
  }
  if (canvas_->savePng(path)) return true;
  std::cerr << "odelia: cannot write the screenshot " << path << ": " << std::strerror(errno) << "\n";
  return false;
}

}  // namespace platform

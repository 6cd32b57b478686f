#pragma once
// Input as the front ends queue it for the next tick: already in stage coordinates.

#include "platform/display/geometry.h"
#include "platform/events/event.h"

namespace platform {

struct InputEvent {
  enum class Kind { PointerMove, PointerDown, PointerUp, PointerLeave, KeyDown, KeyUp, FocusLost, FocusGained, Zoom };
  Kind kind = Kind::PointerMove;
  Point position;        // pointer and zoom events
  unsigned keyCode = 0;  // key events, classic codes
  unsigned charCode = 0;
  double scaleX = 1, scaleY = 1;  // zoom events
  TransformGestureEvent::Phase zoomPhase = TransformGestureEvent::Phase::Update;

  static InputEvent at(Kind kind, Point p) {
    InputEvent e;
    e.kind = kind;
    e.position = p;
    return e;
  }
  static InputEvent plain(Kind kind) { return at(kind, {}); }
  static InputEvent key(Kind kind, unsigned keyCode) {
    InputEvent e = plain(kind);
    e.keyCode = keyCode;
    return e;
  }
  static InputEvent zoom(Point p, double scaleX, double scaleY) {
    InputEvent e = at(Kind::Zoom, p);
    e.scaleX = scaleX;
    e.scaleY = scaleY;
    return e;
  }
};

}  // namespace platform

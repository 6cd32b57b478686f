/*
 * Turns the queued input into events on display objects. Input is handled in the order it came,
 * with neighbouring moves gathered and paced as one run. Each pointer step first stores the
 * position on the stage, then picks a target, updates the hover chain, and only then sends its own
 * event, so listeners see over and out before the move, press or release. The press is remembered
 * until the release, which decides whether there was a click.
 */
#include "platform/app/input_router.h"

#include <algorithm>

#include "platform/app/pointer_pacer.h"
#include "platform/trace.h"

namespace platform {

namespace {

// The target comes first and its top-most ancestor last. The shared pointers keep the objects
// alive while listeners run, even if one of them takes an object off the stage.
std::vector<DisplayObjectPtr> chainOf(const DisplayObjectPtr& target) {
  std::vector<DisplayObjectPtr> chain;
  for (DisplayObjectPtr o = target; o; o = o->parentShared()) chain.push_back(o);
  return chain;
}

// "parent/child" names from the top-most named ancestor down, for the trace.
std::string pathOf(const DisplayObject& object) {
  std::string path = object.name().empty() ? "(unnamed)" : object.name();
  // Stops short of the root, which has no parent, and leaves out unnamed ancestors: play inside an
  // unnamed sprite inside menu on the stage gives "menu/play".
  for (const DisplayObject* p = object.parent(); p && p->parent(); p = p->parent())
    if (!p->name().empty()) path = p->name() + "/" + path;
  return path;
}

bool inChain(const std::vector<DisplayObjectPtr>& chain, const DisplayObject* o) {
  return std::any_of(chain.begin(), chain.end(), [o](const DisplayObjectPtr& c) { return c.get() == o; });
}

// The object that takes the pointer for a hit leaf, or null when the hit passes through: inside
// a container that closes its children, the container; otherwise the nearest object that is
// interactive and enabled, looking up from the leaf (the stage never counts here).
DisplayObjectPtr resolveTarget(const DisplayObjectPtr& leaf) {
  std::vector<DisplayObjectPtr> chain = chainOf(leaf);
  // Searched from the root down, so the outermost closed container wins over anything inside it. A
  // leaf does not close itself off, as mouseChildren concerns only what lies within.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto* container = (*it)->asContainer();
    if (container && !container->mouseChildren() && it->get() != leaf.get() && !dynamic_cast<Stage*>(container))
      return container->mouseEnabled() ? *it : nullptr;
  }
  for (const DisplayObjectPtr& o : chain) {
    if (dynamic_cast<Stage*>(o.get())) break;
    if (o->isInteractive() && o->mouseEnabled()) return o;
  }
  return nullptr;
}

}  // namespace

DisplayObjectPtr InputRouter::targetAt(Point stagePoint) const {
  std::vector<DisplayObjectPtr> under = stage_->getObjectsUnderPoint(stagePoint);
  // Tries the hits from the last to the first; one that lets the pointer through leaves it to the
  // next. The stage is the fallback, so the result is not null and callers use it unchecked.
  for (auto it = under.rbegin(); it != under.rend(); ++it)
    if (DisplayObjectPtr target = resolveTarget(*it)) return target;
  return stage_;
}

bool InputRouter::handCursorWanted() const {
  // The chain dates from the last hover, so objects destroyed or taken off the stage since then
  // are passed over.
  for (const auto& weak : hoverChain_)
    if (auto o = weak.lock(); o && o->useHandCursor() && o->stage()) return true;
  return false;
}

void InputRouter::dispatchQueued() {
  std::vector<InputEvent> events;
  // Emptying the queue first means input queued by a listener waits for the next call and cannot
  // disturb this loop.
  events.swap(queued_);
  std::vector<Point> moves;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::PointerMove) {
      moves.push_back(e.position);
      continue;
    }
    // Moves gathered so far must go out before any other event, or a press would overtake the
    // moves that led to it.
    dispatchMoves(moves);
    switch (e.kind) {
      case InputEvent::Kind::PointerMove: break;
      case InputEvent::Kind::PointerDown: pointerDown(e.position); break;
      case InputEvent::Kind::PointerUp: pointerUp(e.position); break;
      case InputEvent::Kind::PointerLeave: pointerLeft(); break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp: key(e); break;
      case InputEvent::Kind::FocusLost: {
        // Window focus belongs to no single object, so it is broadcast instead of sent to a
        // target.
        Event deactivate(Event::DEACTIVATE);
        EventDispatcher::broadcast(deactivate);
        break;
      }
      case InputEvent::Kind::FocusGained: {
        Event activate(Event::ACTIVATE);
        EventDispatcher::broadcast(activate);
        break;
      }
      case InputEvent::Kind::Zoom: zoom(e); break;
    }
  }
  dispatchMoves(moves);
}

void InputRouter::dispatchMoves(std::vector<Point>& reported) {
  if (reported.empty()) return;
  if (!pointerInside_) {
    // Coming in: no way travelled from where the pointer left.
    pointerMoved(reported.front());
    pointerInside_ = true;
  }
  // After an entry, mousePosition is already the first reported point, so the path starts there.
  for (Point p : PointerPacer::pace(stage_->mousePosition(), reported)) pointerMoved(p);
  reported.clear();
}

void InputRouter::send(const DisplayObjectPtr& target, const char* type, Point p, bool bubbles) {
  // The event carries buttonDown_ as it is now, so callers must change it before sending a press
  // or release.
  MouseEvent event(type, p.x, p.y, buttonDown_, bubbles);
  target->dispatchEvent(event);
}

void InputRouter::hover(const DisplayObjectPtr& target, Point p) {
  std::vector<DisplayObjectPtr> oldChain;
  // Ancestors that are gone drop out, so if the old target was destroyed its nearest surviving
  // ancestor takes its place.
  for (const auto& weak : hoverChain_)
    if (auto o = weak.lock()) oldChain.push_back(o);
  DisplayObjectPtr oldTarget = oldChain.empty() ? nullptr : oldChain.front();
  if (oldTarget == target) return;
  std::vector<DisplayObjectPtr> newChain = target ? chainOf(target) : std::vector<DisplayObjectPtr>{};
  // Stored before any event goes out, so a listener that asks about the hover sees the new state.
  // Moving from B to C inside the same parent A sends out and roll-out to B, then roll-over and
  // over to C; A gets no roll event of its own.
  hoverChain_.assign(newChain.begin(), newChain.end());
  if (oldTarget) send(oldTarget, MouseEvent::MOUSE_OUT, p);
  for (const DisplayObjectPtr& o : oldChain)
    if (!inChain(newChain, o.get())) send(o, MouseEvent::ROLL_OUT, p, false);
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, it->get())) send(*it, MouseEvent::ROLL_OVER, p, false);
  if (target) send(target, MouseEvent::MOUSE_OVER, p);
}

void InputRouter::pointerMoved(Point p) {
  stage_->setMousePosition(p);
  DisplayObjectPtr target = targetAt(p);
  hover(target, p);
  send(target, MouseEvent::MOUSE_MOVE, p);
}

void InputRouter::pointerDown(Point p) {
  pointerInside_ = true;
  stage_->setMousePosition(p);
  DisplayObjectPtr target = targetAt(p);
  hover(target, p);
  buttonDown_ = true;
  pressed_ = target;
  send(target, MouseEvent::MOUSE_DOWN, p);
}

void InputRouter::pointerUp(Point p) {
  pointerInside_ = true;
  stage_->setMousePosition(p);
  DisplayObjectPtr target = targetAt(p);
  hover(target, p);
  buttonDown_ = false;
  // Compared before MOUSE_UP, whose listeners may change things. Without a press, or when the
  // pressed object is gone, the lock gives null, which matches no target, so no click follows.
  // Press and release on bare stage do count as a click on the stage.
  bool sameObject = pressed_.lock() == target;
  pressed_.reset();
  send(target, MouseEvent::MOUSE_UP, p);
  if (!sameObject) return;
  Trace::write("click: " + pathOf(*target));
  send(target, MouseEvent::CLICK, p);
}

void InputRouter::pointerLeft() {
  pointerInside_ = false;
  // The event brings no position, so the last known one is used.
  hover(nullptr, stage_->mousePosition());
  buttonDown_ = false;
  // Forgets the press, so a release after coming back in does not complete a click.
  pressed_.reset();
  Event leave(Event::MOUSE_LEAVE);
  stage_->dispatchEvent(leave);
}

void InputRouter::key(const InputEvent& e) {
  DisplayObjectPtr target = stage_->focus();
  // Keys fall back to the stage when nothing has focus or the focused object has left the stage.
  if (!target || !target->stage()) target = stage_;
  KeyboardEvent event(e.kind == InputEvent::Kind::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                      e.keyCode, e.charCode);
  target->dispatchEvent(event);
}

void InputRouter::zoom(const InputEvent& e) {
  TransformGestureEvent event(e.zoomPhase, e.scaleX, e.scaleY, e.position.x, e.position.y);
  // A zoom finds its target by its own position and leaves the mouse position and hover as they
  // were.
  targetAt(e.position)->dispatchEvent(event);
}

}  // namespace platform

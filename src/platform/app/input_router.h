#pragma once
// Turns queued input into display-list events: picks the pointer's target, sends over/out and
// rollOver/rollOut on every boundary crossed, press, release, click, move, keys, focus and zoom.
// Moves are paced (PointerPacer): the same gesture gives the same moves on every device.

#include <memory>
#include <vector>

#include "platform/app/input_event.h"
#include "platform/display/stage.h"

namespace platform {

class InputRouter {
 public:
  explicit InputRouter(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

  void queue(const InputEvent& event) { queued_.push_back(event); }
  // Dispatches everything queued since the last call, in order.
  void dispatchQueued();

  // The object the pointer would target at a stage point: the deepest visible object that
  // accepts the pointer, by painted geometry; the stage when there is none.
  DisplayObjectPtr targetAt(Point stagePoint) const;
  // Whether the object under the pointer asks for the hand cursor.
  bool handCursorWanted() const;

 private:
  // The moves of a run of reported positions, paced; empties the run.
  void dispatchMoves(std::vector<Point>& reported);
  void pointerMoved(Point p);
  void pointerDown(Point p);
  void pointerUp(Point p);
  void pointerLeft();
  void key(const InputEvent& e);
  void zoom(const InputEvent& e);
  void hover(const DisplayObjectPtr& target, Point p);
  void send(const DisplayObjectPtr& target, const char* type, Point p, bool bubbles = true);

  std::shared_ptr<Stage> stage_;
  std::vector<InputEvent> queued_;
  std::vector<std::weak_ptr<DisplayObject>> hoverChain_;  // the hovered target and its ancestors, target first
  std::weak_ptr<DisplayObject> pressed_;
  bool buttonDown_ = false;
  bool pointerInside_ = false;  // false until the first pointer event and after the pointer left
};

}  // namespace platform

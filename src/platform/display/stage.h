#pragma once
// The root of the display list: 800 x 600 units, 30 ticks per second.

#include <memory>
#include <vector>

#include "platform/display/container.h"

namespace platform {

class Stage : public DisplayObjectContainer {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;
  static constexpr int FRAME_RATE = 30;

  int stageWidth() const { return WIDTH; }
  int stageHeight() const { return HEIGHT; }
  int frameRate() const { return FRAME_RATE; }

  // Asks for a render notification before the next redraw.
  void invalidate() { invalidated_ = true; }
  // Returns whether a render notification was asked for, and clears the request.
  bool takeInvalidation() { bool was = invalidated_; invalidated_ = false; return was; }

  // The pointer's last position in stage coordinates, kept by the pointer router.
  Point mousePosition() const { return mouse_; }
  void setMousePosition(Point p) { mouse_ = p; }

  // The object that receives key events; the stage itself when null.
  std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

  // Every object under the point, in drawing order from the bottom up (invisible subtrees and
  // masks excluded; geometry tested, not bounds).
  std::vector<DisplayObjectPtr> getObjectsUnderPoint(Point stagePoint);

  // Whether the system pointer shows; the front end honours it.
  bool systemPointerVisible() const { return pointerVisible_; }
  void setSystemPointerVisible(bool v) { pointerVisible_ = v; }

 private:
  bool invalidated_ = false;
  Point mouse_;
  std::weak_ptr<DisplayObject> focus_;
  bool pointerVisible_ = true;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform

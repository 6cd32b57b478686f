#pragma once
// An ordered list of children; a higher index draws above a lower one.

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;

  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  DisplayObjectPtr getChildAt(int index) const;
  // The first child with that name, or null.
  DisplayObjectPtr getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  bool contains(const DisplayObject* object) const;     // itself or a descendant

  // Adds on top (or at the index), taking the child out of its old parent first. Sends added
  // (bubbling) to the child and added-to-stage through its subtree when this is on the stage.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Sends removed and removed-from-stage, then takes the child out.
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeAllChildren();
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);

  // false: this container, not its children, is the target of the pointer.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  Rect localBounds(bool withStrokes = true) const override;
  bool hitTestLocal(Point local) const override;

  // Walks this container's subtree depth first, the container itself first.
  void forEachDescendant(const std::function<void(DisplayObject&)>& visit);

 protected:
  // Inserts without any notification; the timeline uses it while building a frame, and sends
  // the notifications itself once the frame is built.
  void insertQuietly(DisplayObjectPtr child, int index);
  // Notifications for a child that was inserted quietly.
  void announceAdded(const DisplayObjectPtr& child);

 private:
  void detach(int index);
  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

// A plain container with no timeline.
class Sprite : public DisplayObjectContainer {};

// Looks up a typed pointer to an object found by name, or null when missing or of another class.
template <class T>
std::shared_ptr<T> childAs(const DisplayObjectContainer& parent, const std::string& name) {
  return std::dynamic_pointer_cast<T>(parent.getChildByName(name));
}

}  // namespace platform

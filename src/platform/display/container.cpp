/*
 * Keeps the ordered child list and the parent pointers in step, and tells listeners when children
 * come and go. Adding takes the child from its old parent, inserts it and then sends the events;
 * removing sends the events first and detaches afterwards, so listeners still see the child in its
 * place. Listeners may change the tree during either, which is why positions and parents are
 * checked again after events. Bounds, hit tests and walks recurse through the same list.
 */
#include "platform/display/container.h"

#include <algorithm>

#include "platform/display/stage.h"
#include "platform/misuse.h"
#include "platform/trace.h"

namespace platform {

namespace {

// Sends a non-bubbling notification to the object and every descendant, the object first.
void sendThroughSubtree(DisplayObject& object, const char* type) {
  Event event(type);
  object.dispatchEvent(event);
  if (auto* container = object.asContainer()) {
    // A copy, since listeners may add or remove children during the loop. It also keeps the
    // children alive; those that have left this container by their turn are skipped.
    const std::vector<DisplayObjectPtr> children = container->children();
    for (const DisplayObjectPtr& child : children)
      if (child->parent() == container) sendThroughSubtree(*child, type);
  }
}

}  // namespace

// Children may outlive the container through other shared pointers, so their raw parent pointers
// must be cleared.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (const DisplayObjectPtr& child : children_) child->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (const DisplayObjectPtr& child : children_)
    if (child->name() == name) return child;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent())
    if (o == this) return true;
  return false;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child) return nullptr;
  // A container placed inside its own subtree would form a loop, and the walks up the parent
  // pointers would never end.
  if (auto* asContainer = child->asContainer(); asContainer && asContainer->contains(this)) {
    Misuse::report("addChild: '" + child->name() + "' cannot be added inside itself");
    return child;
  }
  if (index < 0 || index > numChildren())
    Misuse::report("addChildAt: index " + std::to_string(index) + " is outside 0.." + std::to_string(numChildren()) +
                   " of '" + name() + "'");
  if (child->parent_ == this) {
    // The child already counts among the children, so the last valid index is one lower: with 3
    // children, index 3 becomes 2. A move within the same parent sends no added or removed events.
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  // Clamped only now, because listeners to the removal may have changed this list. An index of 5
  // with 2 children was reported above and becomes 2 here.
  index = std::clamp(index, 0, numChildren());
  insertQuietly(child, index);
  announceAdded(child);
  return child;
}

void DisplayObjectContainer::insertQuietly(DisplayObjectPtr child, int index) {
  index = std::clamp(index, 0, numChildren());
  child->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
  touchContent();
}

void DisplayObjectContainer::announceAdded(const DisplayObjectPtr& child) {
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // A listener to the added event may have moved the child elsewhere, and then this container must
  // not announce the stage.
  if (child->parent_ == this && stage()) sendThroughSubtree(*child, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int index = getChildIndex(child);
  if (index < 0) return nullptr;
  // Holds the child through the events and the detaching, even if the list had the last reference
  // to it.
  DisplayObjectPtr kept = children_[static_cast<size_t>(index)];
  Event removed(Event::REMOVED, true);
  kept->dispatchEvent(removed);
  if (kept->parent_ == this && stage()) sendThroughSubtree(*kept, Event::REMOVED_FROM_STAGE);
  // A listener may have moved the child meanwhile.
  index = getChildIndex(kept.get());
  if (index >= 0) detach(index);
  return kept;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  DisplayObjectPtr child = getChildAt(index);
  if (!child) Misuse::report("removeChildAt: '" + name() + "' has no child at index " + std::to_string(index));
  return child ? removeChild(child.get()) : nullptr;
}

void DisplayObjectContainer::removeAllChildren() {
  while (!children_.empty()) removeChild(children_.front().get());
}

void DisplayObjectContainer::detach(int index) {
  DisplayObjectPtr child = children_[static_cast<size_t>(index)];
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  touchContent();
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  if (index < 0 || index >= numChildren())
    Misuse::report("setChildIndex: index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(numChildren() - 1) + " of '" + name() + "'");
  // The index is the position after the move, as the child is taken out before it is put back:
  // moving A to 2 in A, B, C gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  DisplayObjectPtr kept = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(kept));
  touchContent();
}

// Does nothing unless both are children of this container.
void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) return;
  std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
  touchContent();
}

Rect DisplayObjectContainer::localBounds(bool withStrokes) const {
  Rect total;
  for (const DisplayObjectPtr& child : children_) {
    if (child->isMask()) continue;
    Rect r = child->localBounds(withStrokes);
    if (r.isEmpty()) continue;
    // Each child's box is mapped by its own matrix into this container's space before it is
    // joined: a box 10 wide on an unscaled child at x 5 covers 5 to 15. Invisible children count
    // too, unlike in the hit test.
    total = total.united(child->matrix().mapRect(r));
  }
  return total;
}

bool DisplayObjectContainer::hitTestLocal(Point local) const {
  for (const DisplayObjectPtr& child : children_) {
    if (!child->visible() || child->isMask()) continue;
    // The inverse matrix takes the point from this container's space into the child's.
    if (child->hitTestLocal(child->matrix().inverted().apply(local))) return true;
  }
  return false;
}

void DisplayObjectContainer::forEachDescendant(const std::function<void(DisplayObject&)>& visit) {
  // Keeps this container alive should the visitor drop the last reference to it. Locking the weak
  // pointer gives null, rather than throwing, when no shared pointer owns the container.
  std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
  visit(*this);
  const std::vector<DisplayObjectPtr> snapshot = children_;
  for (const DisplayObjectPtr& child : snapshot) {
    // The visitor may have moved this child out since the copy was made.
    if (child->parent() != this) continue;
    if (auto* container = child->asContainer())
      container->forEachDescendant(visit);
    else
      visit(*child);
  }
}

}  // namespace platform

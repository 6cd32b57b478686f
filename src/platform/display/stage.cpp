#include "platform/display/stage.h"

namespace platform {

namespace {

// Collects the leaves under a point (in the container's coordinates), bottom first. A masked
// subtree only counts where its mask paints.
void collectUnder(const DisplayObjectContainer& container, Point local, std::vector<DisplayObjectPtr>& out) {
  for (const DisplayObjectPtr& child : container.children()) {
    if (!child->visible() || child->isMask()) continue;
    Point inChild = child->matrix().inverted().apply(local);
    if (const auto& mask = child->mask()) {
      if (!mask->hitTestLocal(mask->globalToLocal(child->localToGlobal(inChild)))) continue;
    }
    if (auto* sub = child->asContainer())
      collectUnder(*sub, inChild, out);
    else if (child->hitTestLocal(inChild))
      out.push_back(child);
  }
}

}  // namespace

std::vector<DisplayObjectPtr> Stage::getObjectsUnderPoint(Point stagePoint) {
  std::vector<DisplayObjectPtr> found;
  collectUnder(*this, globalToLocal(stagePoint), found);
  return found;
}

}  // namespace platform

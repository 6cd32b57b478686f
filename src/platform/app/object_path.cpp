/*
 * Resolves a path of child names to a display object, and finds a point where the pointer would
 * hit an object. The first name is looked up on the stage or through its tree, the rest one level
 * at a time. Candidate points are tested by asking the input router for its target.
 */
#include "platform/app/object_path.h"

#include <sstream>
#include <vector>

namespace platform {

namespace {

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  // Empty pieces are dropped, so "/a//b/" gives a and b.
  for (std::string part; std::getline(in, part, '/');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

DisplayObjectPtr firstNamed(DisplayObjectContainer& root, const std::string& name) {
  for (const DisplayObjectPtr& child : root.children()) {
    if (child->name() == name) return child;
    if (auto* sub = child->asContainer())
      if (DisplayObjectPtr found = firstNamed(*sub, name)) return found;
  }
  return nullptr;
}

bool targetsInside(const InputRouter& router, const DisplayObject& object, Point p) {
  // The router may report a descendant, so the walk climbs through the parents.
  for (DisplayObjectPtr t = router.targetAt(p); t; t = t->parentShared())
    if (t.get() == &object) return true;
  return false;
}

}  // namespace

DisplayObjectPtr findObjectByPath(Stage& stage, const std::string& path) {
  std::vector<std::string> parts = splitPath(path);
  // Having a part means the path is not empty, which path.front() below needs.
  if (parts.empty()) return nullptr;
  DisplayObjectPtr current =
      path.front() == '/' ? stage.getChildByName(parts.front()) : firstNamed(stage, parts.front());
  for (size_t i = 1; i < parts.size() && current; ++i) {
    auto* container = current->asContainer();
    current = container ? container->getChildByName(parts[i]) : nullptr;
  }
  return current;
}

std::optional<Point> pointOnObject(const InputRouter& router, const DisplayObject& object) {
  Rect r = object.getBounds(nullptr);
  Point centre{r.x + r.width / 2, r.y + r.height / 2};
  if (targetsInside(router, object, centre)) return centre;
  // 16 steps give 15 inner points per axis: a width of 160 is tried at 10 to 150.
  constexpr int STEPS = 16;
  for (int j = 1; j < STEPS; ++j)
    for (int i = 1; i < STEPS; ++i) {
      Point p{r.x + r.width * i / STEPS, r.y + r.height * j / STEPS};
      if (targetsInside(router, object, p)) return p;
    }
  return std::nullopt;
}

}  // namespace platform

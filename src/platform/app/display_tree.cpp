/*
 * Walks a display list depth first and writes each object's line before its children's, all into
 * one string stream, so a parent always precedes its subtree and siblings keep the container's
 * order.
 */
#include "platform/app/display_tree.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/display/container.h"
#include "platform/display/movie_clip.h"

namespace platform {

namespace {

std::string typeName(const DisplayObject& object) {
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer frees it with std::free. If
  // demangling fails, the raw type name is printed instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : typeid(object).name();
}

std::string orDash(const std::string& text) { return text.empty() ? "-" : text; }

void describe(std::ostringstream& out, const DisplayObject& object, int depth) {
  out << std::string(2 * depth, ' ') << orDash(object.name()) << " symbol=" << orDash(object.symbolName())
      << " class=" << typeName(object);
  if (auto* clip = dynamic_cast<const MovieClip*>(&object))
    out << " frame=" << clip->currentFrame() << "/" << clip->totalFrames() << " label=\"" << clip->currentLabel()
        << "\"";
  // A null target asks for bounds outside the object's own space, so they need not match the x, y
  // and scale printed beside them.
  Rect bounds = object.getBounds(nullptr);
  out << " visible=" << (object.visible() ? "true" : "false") << " alpha=" << object.alpha() << " x=" << object.x()
      << " y=" << object.y() << " scale=" << object.scaleX() << "," << object.scaleY() << " bounds=" << bounds.x
      << "," << bounds.y << "," << bounds.width << "," << bounds.height << "\n";
  if (auto* container = object.asContainer())
    for (const DisplayObjectPtr& child : container->children()) describe(out, *child, depth + 1);
}

}  // namespace

std::string describeDisplayTree(const DisplayObject& root) {
  std::ostringstream out;
  describe(out, root, 0);
  return out.str();
}

}  // namespace platform

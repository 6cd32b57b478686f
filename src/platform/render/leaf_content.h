#pragma once
// What a display object shows by itself, for the painters. Platform-internal.

#include "platform/display/container.h"
#include "platform/display/shape.h"

namespace platform::render {

// The graphic of a shape or a text field; null for anything else.
inline GraphicPtr graphicOf(const DisplayObject& object) {
  if (auto* shape = dynamic_cast<const Shape*>(&object)) return shape->graphic();
  if (auto* text = dynamic_cast<const TextField*>(&object)) return text->graphic();
  return nullptr;
}

// Maps the mask's coordinates to the masked object's. A mask on the display list is placed by
// its own position in it; one off the list is taken as a sibling of the masked object.
inline Matrix maskToObject(const DisplayObject& mask, const DisplayObject& object) {
  auto top = [](const DisplayObject& o) {
    const DisplayObject* t = &o;
    while (t->parent()) t = t->parent();
    return t;
  };
  if (top(mask) == top(object)) return mask.concatenatedMatrix().then(object.concatenatedMatrix().inverted());
  return mask.matrix().then(object.matrix().inverted());
}

}  // namespace platform::render

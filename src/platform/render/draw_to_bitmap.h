#pragma once
// Draws a display object into a bitmap, over what the bitmap holds, with Cairo at full vector
// quality (a snapshot of the scene).

#include "platform/display/display_object.h"
#include "platform/display/shape.h"

namespace platform {

// The object is drawn in its own coordinates mapped by `toBitmap`: its own transform, alpha and
// visibility are not applied; its children's, and its filters and mask, are.
void drawToBitmap(const DisplayObject& object, BitmapData& bitmap, const Matrix& toBitmap = {});

}  // namespace platform

#pragma once
// Cairo surfaces that share BitmapData's pixels (premultiplied 0xAARRGGBB words are Cairo's
// ARGB32 format). Platform-internal.

#include "platform/display/shape.h"
#include "platform/render/handles.h"

namespace platform::render {

// Drawing on the surface writes the bitmap; the bitmap must outlive the surface.
SurfacePtr surfaceOver(BitmapData& bitmap);
// For reading only (a source pattern, a PNG writer): Cairo never writes through it.
SurfacePtr readOnlySurfaceOver(const BitmapData& bitmap);

}  // namespace platform::render

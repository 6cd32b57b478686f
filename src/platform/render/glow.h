#pragma once
// The glow filter on a premultiplied picture: the alpha blurred by box passes (quality), times
// strength, clamped, coloured, and drawn under the picture (outer glow) or inside its edge
// (inner glow); knockout leaves only the glow. Platform-internal.

#include "platform/display/display_object.h"
#include "platform/display/shape.h"

namespace platform::render {

// How far the glow reaches beyond the shape, in pixels, when filter sizes in units are
// `pixelsPerUnit` pixels each.
struct GlowSpread {
  int x = 0;
  int y = 0;
};
GlowSpread glowSpread(const GlowFilter& filter, double pixelsPerUnit);

void applyGlow(BitmapData& picture, const GlowFilter& filter, double pixelsPerUnit);

}  // namespace platform::render

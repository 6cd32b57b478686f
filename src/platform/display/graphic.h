#pragma once
// What a leaf object shows: vector artwork, a line of text, a picture. The renderer paints a
// Graphic into its raster cache; the display list only asks for its bounds and hit geometry.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/geometry.h"

namespace platform {

// The renderer's drawing surface; defined by the render module.
struct PaintContext;

class Graphic {
 public:
  virtual ~Graphic() = default;
  // In the graphic's own coordinates. Strokes widen the bounds of vector art.
  virtual Rect bounds(bool withStrokes) const = 0;
  // Is the point on painted geometry (not merely inside the bounds)?
  virtual bool hitTest(Point local) const = 0;
  // Paints the graphic in its own coordinates; the context's transform maps them to the raster.
  virtual void paint(PaintContext& context) const = 0;
  // Identifies the content for the raster cache: equal keys paint equal pictures.
  virtual std::string cacheKey() const = 0;
};

using GraphicPtr = std::shared_ptr<const Graphic>;

}  // namespace platform

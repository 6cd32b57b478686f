#pragma once
// A raster's premultiplied pixels kept in memory, with where each row's art lies: the run of
// texels that are not fully transparent and, inside it, the longest run of fully opaque ones.
// Made once with the raster, so that drawing it pixel for pixel skips empty texels and copies
// opaque ones without blending. Platform-internal.

#include <cstdint>
#include <vector>

#include "platform/display/shape.h"

namespace platform::render {

class PixelSpans {
 public:
  // Texels [first, end) of a row hold art (first == end: none); [opaqueFirst, opaqueEnd) lies
  // within them and is fully opaque (empty when no texel of the row is).
  struct Row {
    int first = 0, end = 0;
    int opaqueFirst = 0, opaqueEnd = 0;
  };

  explicit PixelSpans(BitmapData pixels);
  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  const BitmapData& pixels() const { return pixels_; }
  const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(pixels_.width()); }
  const Row& span(int y) const { return rows_[size_t(y)]; }

 private:
  BitmapData pixels_;
  std::vector<Row> rows_;
};

}  // namespace platform::render

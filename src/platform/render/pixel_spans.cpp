/*
 * Keeps a picture together with a summary of each row, made once at construction: where its
 * visible pixels begin and end, and its longest fully opaque run.
 */
#include "platform/render/pixel_spans.h"

#include <utility>

namespace platform::render {

namespace {

PixelSpans::Row summarise(const uint32_t* texels, int width) {
  PixelSpans::Row row;
  int first = 0, end = width;
  while (first < end && (texels[first] >> 24) == 0) ++first;
  while (end > first && (texels[end - 1] >> 24) == 0) --end;
  // A wholly transparent row ends with all four bounds at `width`, which makes both spans empty.
  row.first = row.opaqueFirst = row.opaqueEnd = first;
  row.end = end;
  for (int x = first; x < end;) {
    if ((texels[x] >> 24) != 0xFF) {
      ++x;
      continue;
    }
    int runEnd = x;
    while (runEnd < end && (texels[runEnd] >> 24) == 0xFF) ++runEnd;
    // Of equally long runs the leftmost stays.
    if (runEnd - x > row.opaqueEnd - row.opaqueFirst) row.opaqueFirst = x, row.opaqueEnd = runEnd;
    x = runEnd;
  }
  return row;
}

}  // namespace

PixelSpans::PixelSpans(BitmapData pixels) : pixels_(std::move(pixels)), rows_(size_t(pixels_.height())) {
  for (int y = 0; y < height(); ++y) rows_[size_t(y)] = summarise(row(y), width());
}

}  // namespace platform::render

#pragma once
// Encodes a bitmap as a baseline JPEG file (JFIF, 4:2:0 chroma).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/shape.h"

namespace platform {

// Quality from 1 to 100. Alpha is dropped: pixels are taken as drawn over black, so give an
// opaque bitmap. Nothing, with a trace line, when the encoder fails.
std::optional<std::vector<uint8_t>> encodeJpeg(const BitmapData& bitmap, int quality);

}  // namespace platform

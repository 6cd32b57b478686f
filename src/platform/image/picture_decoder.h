#pragma once
// Decodes a downloaded picture. The format is told by its first bytes (PNG, JPEG, also CMYK, or
// GIF, whose first frame is taken), never by its address or by what the server says. Byte and
// pixel caps are checked before any pixel memory is allocated, so a hostile picture cannot
// exhaust memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/display/shape.h"

namespace platform {

struct PictureLimits {
  size_t maxBytes = 8u << 20;
  int maxSide = 4096;
  long long maxPixels = 4096LL * 4096;
};

struct DecodedPicture {
  BitmapDataPtr bitmap;  // premultiplied ARGB; null on failure
  std::string error;     // why it failed
};

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits = {});

}  // namespace platform

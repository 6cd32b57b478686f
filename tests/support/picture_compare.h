/*
 * Compares two pictures byte by byte in one pass, giving an average error and a share of clearly
 * wrong pixels.
 */
#pragma once
// Compares pictures with a tolerance, for golden-image tests.

#include <cstdlib>
#include <string>

#include "platform/display/shape.h"

namespace testing_support {

// Check sameSize first: when sizes differ, both measures stay 0, as for equal pictures.
struct PictureDifference {
  bool sameSize = false;
  double meanChannelDifference = 0;  // 0..255
  double shareOfPixelsOff = 0;       // pixels with a channel more than 16 levels off
};

inline PictureDifference comparePictures(const platform::BitmapData& a, const platform::BitmapData& b) {
  PictureDifference d;
  d.sameSize = a.width() == b.width() && a.height() == b.height();
  if (!d.sameSize || a.width() == 0) return d;
  double total = 0;
  long off = 0;
  const long pixels = long(a.width()) * a.height();
  for (long i = 0; i < pixels; ++i) {
    uint32_t p = a.data()[i], q = b.data()[i];
    int worst = 0;
    // All four bytes of a pixel count. For 0x10 against 0x21 the total grows by 17 and the pixel
    // is off; a difference of exactly 16 is still tolerated.
    for (int shift = 0; shift < 32; shift += 8) {
      int diff = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
      total += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 16) ++off;
  }
  d.meanChannelDifference = total / (pixels * 4.0);
  d.shareOfPixelsOff = double(off) / double(pixels);
  return d;
}

}  // namespace testing_support

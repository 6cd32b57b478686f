// Feeds arbitrary bytes to the picture decoder, as a download would. Every input must either
// decode within the caps or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/context.h"
#include "platform/image/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input is a run of its own
  platform::PictureLimits limits;
  limits.maxSide = 512;
  limits.maxPixels = 512 * 512;
  const platform::DecodedPicture picture =
      platform::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  if (!picture.bitmap && picture.error.empty()) std::abort();
  if (picture.bitmap && (picture.bitmap->width() > limits.maxSide || picture.bitmap->height() > limits.maxSide))
    std::abort();
  return 0;
}

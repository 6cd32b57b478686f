/*
 * Turns a bitmap into JPEG bytes through TurboJPEG. The pixels are first unpacked to RGB triples,
 * then compressed into a buffer the library allocates, and finally copied into a vector for the
 * caller. Owning handles release the encoder and the library's buffer on every return.
 */
#include "platform/image/jpeg_encoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/trace.h"

namespace platform {

namespace {

struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegPtr = std::unique_ptr<void, TurboJpegDeleter>;

struct TurboJpegBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TurboJpegBuffer = std::unique_ptr<unsigned char, TurboJpegBufferDeleter>;

// Premultiplied 0xAARRGGBB words to packed RGB bytes, whatever the machine's byte order.
std::vector<unsigned char> rgbBytes(const BitmapData& bitmap) {
  std::vector<unsigned char> rgb(static_cast<size_t>(bitmap.width()) * bitmap.height() * 3);
  const uint32_t* pixel = bitmap.data();
  for (size_t i = 0; i < rgb.size(); i += 3, ++pixel) {
    // The casts keep the low eight bits, so 0xFF336699 becomes 0x33, 0x66, 0x99 and alpha is lost.
    rgb[i] = static_cast<unsigned char>(*pixel >> 16);
    rgb[i + 1] = static_cast<unsigned char>(*pixel >> 8);
    rgb[i + 2] = static_cast<unsigned char>(*pixel);
  }
  return rgb;
}

}  // namespace

std::optional<std::vector<uint8_t>> encodeJpeg(const BitmapData& bitmap, int quality) {
  TurboJpegPtr encoder(tjInitCompress());
  if (!encoder) {
    Trace::write(std::string("jpeg: cannot start the encoder: ") + tjGetErrorStr2(nullptr));
    return std::nullopt;
  }
  std::vector<unsigned char> rgb = rgbBytes(bitmap);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The pitch of 0 means rows packed without padding, as rgbBytes writes them. A null output
  // pointer makes TurboJPEG allocate the buffer.
  int failed = tjCompress2(encoder.get(), rgb.data(), bitmap.width(), 0, bitmap.height(), TJPF_RGB, &out, &size,
                           TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
  // Owned before the result is checked, so a buffer left by a failed call is freed too.
  TurboJpegBuffer owned(out);
  if (failed) {
    Trace::write(std::string("jpeg: encoding a ") + std::to_string(bitmap.width()) + " x " +
                 std::to_string(bitmap.height()) + " bitmap failed: " + tjGetErrorStr2(encoder.get()));
    return std::nullopt;
  }
  return std::vector<uint8_t>(out, out + size);
}

}  // namespace platform

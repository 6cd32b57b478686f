#include "platform/image/picture_decoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr unsigned char PNG_MAGIC[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char JPEG_MAGIC[] = {0xFF, 0xD8, 0xFF};

template <size_t N>
bool startsWith(std::string_view bytes, const unsigned char (&magic)[N]) {
  if (bytes.size() < N) return false;
  for (size_t i = 0; i < N; ++i)
    if (static_cast<unsigned char>(bytes[i]) != magic[i]) return false;
  return true;
}

std::string checkSize(long long width, long long height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) return "the picture has no pixels";
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than allowed";
  return {};
}

uint32_t premultiplied(const unsigned char* rgba) {
  const uint32_t alpha = rgba[3];
  auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
  return alpha << 24 | scale(rgba[0]) << 16 | scale(rgba[1]) << 8 | scale(rgba[2]);
}

BitmapDataPtr fromRgba(const std::vector<unsigned char>& rgba, int width, int height) {
  auto bitmap = std::make_shared<BitmapData>(width, height);
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) bitmap->data()[i] = premultiplied(&rgba[i * 4]);
  bitmap->touch();
  return bitmap;
}

DecodedPicture decodePng(std::string_view bytes, const PictureLimits& limits) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto release = [](png_image* header) { png_image_free(header); };
  std::unique_ptr<png_image, decltype(release)> guard(&image, release);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return {nullptr, std::string("PNG: ") + image.message};
  if (std::string fault = checkSize(image.width, image.height, limits); !fault.empty()) return {nullptr, fault};
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    return {nullptr, std::string("PNG: ") + image.message};
  return {fromRgba(rgba, static_cast<int>(image.width), static_cast<int>(image.height)), {}};
}

DecodedPicture decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  std::unique_ptr<void, decltype(&tjDestroy)> decoder(tjInitDecompress(), &tjDestroy);
  if (!decoder) return {nullptr, "JPEG: the decoder could not start"};
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
    return {nullptr, std::string("JPEG: ") + tjGetErrorStr2(decoder.get())};
  if (std::string fault = checkSize(width, height, limits); !fault.empty()) return {nullptr, fault};
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  if (tjDecompress2(decoder.get(), data, size, rgba.data(), width, 0, height, TJPF_RGBA, 0) != 0)
    return {nullptr, std::string("JPEG: ") + tjGetErrorStr2(decoder.get())};
  return {fromRgba(rgba, width, height), {}};
}

}  // namespace

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits) {
  if (bytes.size() > limits.maxBytes) return {nullptr, "the picture is larger than allowed"};
  if (startsWith(bytes, PNG_MAGIC)) return decodePng(bytes, limits);
  if (startsWith(bytes, JPEG_MAGIC)) return decodeJpeg(bytes, limits);
  return {nullptr, "not a PNG or JPEG picture"};
}

}  // namespace platform

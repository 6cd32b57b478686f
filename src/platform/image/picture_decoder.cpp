/*
 * Picks a decoder by the leading bytes and turns PNG, JPEG or GIF data into a premultiplied
 * bitmap. Each decoder reads the dimensions first, passes them through checkSize, and only then
 * allocates its pixel buffers. PNG and ordinary JPEG pixels go through RGBA and fromRgba, CMYK
 * ones through fromInvertedCmyk, and GIF colour indices are looked up in a colour table. Failures
 * come back as a null bitmap with a text, successes as a bitmap with an empty text.
 */
#include "platform/image/picture_decoder.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr unsigned char PNG_MAGIC[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char JPEG_MAGIC[] = {0xFF, 0xD8, 0xFF};
constexpr unsigned char GIF87_MAGIC[] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr unsigned char GIF89_MAGIC[] = {'G', 'I', 'F', '8', '9', 'a'};

template <size_t N>
bool startsWith(std::string_view bytes, const unsigned char (&magic)[N]) {
  if (bytes.size() < N) return false;
  // The cast matters where char is signed: 0x89 would otherwise compare as a negative number and
  // never match.
  for (size_t i = 0; i < N; ++i)
    if (static_cast<unsigned char>(bytes[i]) != magic[i]) return false;
  return true;
}

// Returns an empty string when the size is acceptable. The arguments are long long so that the
// product is not computed in int. With the default limits 4096 x 4096 just passes, and 4097 x 1
// fails on its side.
std::string checkSize(long long width, long long height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) return "the picture has no pixels";
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than allowed";
  return {};
}

uint32_t premultiplied(const unsigned char* rgba) {
  const uint32_t alpha = rgba[3];
  // Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives 25727 / 255 = 100.
  // Alpha 255 leaves a channel unchanged and alpha 0 clears it.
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
  // Declared after the image so that it is destroyed first, and releases libpng's state on the
  // early returns as well.
  std::unique_ptr<png_image, decltype(release)> guard(&image, release);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return {nullptr, std::string("PNG: ") + image.message};
  if (std::string fault = checkSize(image.width, image.height, limits); !fault.empty()) return {nullptr, fault};
  // Reading the header filled in the file's own format. The request for RGBA must replace it
  // before PNG_IMAGE_SIZE, which computes the buffer size from this field.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    return {nullptr, std::string("PNG: ") + image.message};
  return {fromRgba(rgba, static_cast<int>(image.width), static_cast<int>(image.height)), {}};
}

// Adobe's CMYK, as print shops write it, stores each ink inverted: 255 is no ink.
uint32_t fromInvertedCmyk(const unsigned char* cmyk) {
  // With inverted inks each product is already the light that remains: cyan 255 with black 255
  // gives red 255, and black 0 gives 0 whatever the ink.
  auto channel = [k = uint32_t{cmyk[3]}](uint32_t ink) { return (ink * k + 127) / 255; };
  return 0xFF000000u | channel(cmyk[0]) << 16 | channel(cmyk[1]) << 8 | channel(cmyk[2]);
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
  // TurboJPEG turns CMYK into RGB for nobody: those pictures come out as CMYK and are converted here.
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  // Four bytes per pixel suit both output formats, RGBA and CMYK.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  if (tjDecompress2(decoder.get(), data, size, pixels.data(), width, 0, height, cmyk ? TJPF_CMYK : TJPF_RGBA, 0) != 0)
    return {nullptr, std::string("JPEG: ") + tjGetErrorStr2(decoder.get())};
  // TurboJPEG fills the alpha byte with 255 when it decodes to RGBA, so premultiplying leaves
  // these colours as they are.
  if (!cmyk) return {fromRgba(pixels, width, height), {}};
  auto bitmap = std::make_shared<BitmapData>(width, height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) bitmap->data()[i] = fromInvertedCmyk(&pixels[i * 4]);
  bitmap->touch();
  return {bitmap, {}};
}

// ---- GIF: the first frame on the logical screen, transparent where the frame leaves it ----

struct GifInput {
  std::string_view bytes;
  size_t at = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* input = static_cast<GifInput*>(gif->UserData);
  // A negative request becomes 0 before the conversion to size_t, which would otherwise make it
  // huge. Near the end only the remaining bytes are copied, and the short count tells giflib that
  // the input ran out.
  const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), input->bytes.size() - input->at);
  std::memcpy(out, input->bytes.data() + input->at, count);
  input->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

DecodedPicture gifFault(int code) { return {nullptr, std::string("GIF: ") + GifErrorString(code)}; }

// The transparent colour index a graphics control block names, or -1.
int transparentIndex(const GifByteType* block) {
  constexpr int TRANSPARENCY_FLAG = 0x01;
  // The first byte of the block is its length, so the flags are at 1, the delay at 2 and 3, and
  // the index at 4. The bytes 4, 1, 10, 0, 7 give 7. No colour index equals -1, so that value
  // makes no pixel transparent.
  return block && block[0] >= 4 && (block[1] & TRANSPARENCY_FLAG) ? block[4] : -1;
}

DecodedPicture decodeGifFrame(GifFileType& gif, int transparent, const PictureLimits& limits) {
  const GifImageDesc& frame = gif.Image;
  // The frame has its own dimensions apart from the logical screen's, and they size the index
  // buffer below.
  if (std::string fault = checkSize(frame.Width, frame.Height, limits); !fault.empty()) return {nullptr, fault};
  // A frame's own colour table takes precedence over the one shared by the file.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif.SColorMap;
  if (!colours) return {nullptr, "GIF: the picture has no colours"};
  std::vector<GifPixelType> indices(static_cast<size_t>(frame.Width) * frame.Height);
  // Interlaced frames come in four passes of rows.
  constexpr int PASS_START[] = {0, 4, 2, 1}, PASS_STEP[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  // Rows arrive in pass order but are stored at their final place. For a height of 10 the passes
  // fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
  for (int pass = 0; pass < passes; ++pass)
    for (int row = frame.Interlace ? PASS_START[pass] : 0; row < frame.Height; row += frame.Interlace ? PASS_STEP[pass] : 1)
      if (DGifGetLine(&gif, &indices[static_cast<size_t>(row) * frame.Width], frame.Width) == GIF_ERROR)
        return gifFault(gif.Error);
  // Sized to the screen, not the frame, and filled with 0, so pixels the loop skips stay
  // transparent.
  auto bitmap = std::make_shared<BitmapData>(gif.SWidth, gif.SHeight, 0);
  for (int y = 0; y < frame.Height; ++y)
    for (int x = 0; x < frame.Width; ++x) {
      const int index = indices[static_cast<size_t>(y) * frame.Width + x];
      const int left = frame.Left + x, top = frame.Top + y;
      // The index test keeps the lookup inside a colour table shorter than the indices allow, and
      // the position tests clip a frame that reaches past the right or bottom edge.
      if (index == transparent || index >= colours->ColorCount || left >= gif.SWidth || top >= gif.SHeight) continue;
      const GifColorType& c = colours->Colors[index];
      bitmap->setPixel(left, top, 0xFF000000u | uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
    }
  bitmap->touch();
  return {bitmap, {}};
}

DecodedPicture decodeGif(std::string_view bytes, const PictureLimits& limits) {
  // Declared before the handle because giflib keeps a pointer to it for its reads.
  GifInput input{bytes};
  int error = 0;
  GifPtr gif(DGifOpen(&input, readGifBytes, &error));
  if (!gif) return gifFault(error);
  if (std::string fault = checkSize(gif->SWidth, gif->SHeight, limits); !fault.empty()) return {nullptr, fault};
  // A graphics control block comes before the image it describes, so its index is remembered until
  // the image record arrives. A later block replaces an earlier one.
  int transparent = -1;
  for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return gifFault(gif->Error);
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return gifFault(gif->Error);
      return decodeGifFrame(*gif, transparent, limits);
    }
    if (record != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return gifFault(gif->Error);
    if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndex(block);
    // The remaining sub-blocks must be read up to the null that ends them, or the next record type
    // would be read from the middle of the extension.
    while (block)
      if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return gifFault(gif->Error);
  }
  return {nullptr, "GIF: no picture in the file"};
}

}  // namespace

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits) {
  // Input shorter than a signature, even empty, matches none of the tests below and ends in the
  // last error.
  if (bytes.size() > limits.maxBytes) return {nullptr, "the picture is larger than allowed"};
  if (startsWith(bytes, PNG_MAGIC)) return decodePng(bytes, limits);
  if (startsWith(bytes, JPEG_MAGIC)) return decodeJpeg(bytes, limits);
  if (startsWith(bytes, GIF87_MAGIC) || startsWith(bytes, GIF89_MAGIC)) return decodeGif(bytes, limits);
  return {nullptr, "not a PNG, JPEG or GIF picture"};
}

}  // namespace platform

/*
 * Gives the encoder tests two independent views of a JPEG. One walks the marker segments by hand
 * for the frame type, size and quantisation tables; the other lets TurboJPEG decode the picture to
 * RGB. Both return an empty optional when the data can't be read. The expected luminance table is
 * computed separately, to be compared with the one found in the file.
 */
#pragma once
// Reads back what tests need of a JPEG file: its frame marker and size, its quantisation tables,
// and its pixels.

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace testing_support {

struct JpegLayout {
  uint8_t frameMarker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
  int width = 0, height = 0;
  std::map<int, std::array<int, 64>> quantTables;  // by table id, in zigzag order
};

// Walks the markers up to the start of the scan.
inline std::optional<JpegLayout> readJpegLayout(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  JpegLayout layout;
  size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    uint8_t marker = bytes[at + 1];
    // The big-endian length counts its own two bytes but not the marker, so the segment ends at at
    // + 2 + length.
    size_t length = (bytes[at + 2] << 8) | bytes[at + 3];
    size_t body = at + 4, end = at + 2 + length;
    if (end > bytes.size()) return std::nullopt;
    // Reaching the scan is the one successful way out; data that ends or loses its markers earlier
    // gives nullopt.
    if (marker == 0xDA) return layout;
    // C4, C8 and CC lie in the frame range but do not start a frame; C4, for instance, holds
    // Huffman tables.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      layout.frameMarker = marker;
      // The first body byte is the sample precision, then come height and width, high byte first:
      // 03 20 is 800.
      layout.height = (bytes[body + 1] << 8) | bytes[body + 2];
      layout.width = (bytes[body + 3] << 8) | bytes[body + 4];
    }
    // One DB segment may hold several tables. The high half of the leading byte selects 16-bit
    // entries and the low half is the id, so a table takes 65 or 129 bytes.
    for (size_t t = body; marker == 0xDB && t < end;) {
      bool wide = bytes[t] >> 4;
      std::array<int, 64>& table = layout.quantTables[bytes[t] & 0x0F];
      for (int i = 0; i < 64; ++i) table[i] = wide ? (bytes[t + 1 + 2 * i] << 8) | bytes[t + 2 + 2 * i] : bytes[t + 1 + i];
      t += 1 + 64 * (wide ? 2 : 1);
    }
    at = end;
  }
  return std::nullopt;
}

// libjpeg's quality scaling of the standard luminance table (zigzag order).
inline std::array<int, 64> standardLuminanceTable(int quality) {
  static constexpr std::array<int, 64> base = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                               26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                               56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                               95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
  // Quality must be above 0. For 85 the scale is 200 - 170 = 30, and the first entry becomes (16 *
  // 30 + 50) / 100 = 5. At 100 the scale is 0, and the clamp lifts every entry to 1.
  int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<int, 64> table;
  for (int i = 0; i < 64; ++i) table[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
  return table;
}

struct DecodedJpeg {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Rows are packed without padding, three bytes a pixel; x and y must lie inside the image.
  std::array<int, 3> at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline std::optional<DecodedJpeg> decodeJpeg(std::span<const uint8_t> bytes) {
  tjhandle decoder = tjInitDecompress();
  DecodedJpeg image;
  int subsampling = 0, colorspace = 0;
  // The header is read first because its size determines the pixel buffer.
  bool ok = decoder && tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &image.width, &image.height,
                                           &subsampling, &colorspace) == 0;
  if (ok) {
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    // A pitch of 0 means tightly packed rows, which at() relies on.
    ok = tjDecompress2(decoder, bytes.data(), bytes.size(), image.rgb.data(), image.width, 0, image.height, TJPF_RGB,
                       0) == 0;
  }
  if (decoder) tjDestroy(decoder);
  return ok ? std::optional(image) : std::nullopt;
}

}  // namespace testing_support

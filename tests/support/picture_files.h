#pragma once
// Picture files made in code for decoder tests: GIFs through giflib, CMYK JPEGs through TurboJPEG.

#include <gif_lib.h>
#include <turbojpeg.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct GifSpec {
  int width = 0, height = 0;
  std::vector<std::array<unsigned char, 3>> colours;  // the global colour table, 2, 4, ... entries
  std::vector<unsigned char> indices;                 // width x height colour indices, row by row
  int transparent = -1;                               // a colour index drawn as nothing, or -1
  bool interlaced = false;
};

// The GIF's bytes; empty when giflib refuses.
inline std::string gifFile(const GifSpec& spec) {
  std::string bytes;
  auto write = [](GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, write, &error);
  if (!gif) return {};
  std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
      GifMakeMapObject(static_cast<int>(spec.colours.size()), nullptr), &GifFreeMapObject);
  for (size_t i = 0; i < spec.colours.size(); ++i)
    map->Colors[i] = {spec.colours[i][0], spec.colours[i][1], spec.colours[i][2]};
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, spec.width, spec.height, 8, 0, map.get()) == GIF_OK;
  if (spec.transparent >= 0) {
    const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(spec.transparent)};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, spec.width, spec.height, spec.interlaced, nullptr) == GIF_OK;
  std::vector<int> rows;
  if (spec.interlaced) {
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int row = start; row < spec.height; row += step) rows.push_back(row);
  } else {
    for (int row = 0; row < spec.height; ++row) rows.push_back(row);
  }
  std::vector<GifPixelType> line(spec.width);
  for (int row : rows) {
    line.assign(spec.indices.begin() + row * spec.width, spec.indices.begin() + (row + 1) * spec.width);
    ok = ok && EGifPutLine(gif, line.data(), spec.width) == GIF_OK;
  }
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  return ok ? bytes : std::string();
}

// A JPEG of one ink mix, stored as Adobe's inverted CMYK (255 is no ink); empty on failure.
inline std::string cmykJpeg(int width, int height, std::array<unsigned char, 4> invertedInks) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), invertedInks.begin(), invertedInks.end());
  std::unique_ptr<void, decltype(&tjDestroy)> encoder(tjInitCompress(), &tjDestroy);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (!encoder || tjCompress2(encoder.get(), pixels.data(), width, 0, height, TJPF_CMYK, &out, &size, TJSAMP_444,
                              95, 0) != 0)
    return {};
  std::string bytes(reinterpret_cast<char*>(out), size);
  tjFree(out);
  return bytes;
}

}  // namespace testing_support

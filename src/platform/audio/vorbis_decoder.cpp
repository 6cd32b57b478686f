#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

struct VorbisFileCloser {
  void operator()(OggVorbis_File* file) const {
    ov_clear(file);
    delete file;
  }
};
using VorbisFilePtr = std::unique_ptr<OggVorbis_File, VorbisFileCloser>;

// Stereo frames at `fromRate`, linearly resampled to the mixer's rate.
std::vector<float> resample(const std::vector<float>& frames, long fromRate) {
  if (fromRate == PcmData::SAMPLE_RATE || frames.size() < 4) return frames;
  size_t inFrames = frames.size() / 2;
  double step = static_cast<double>(fromRate) / PcmData::SAMPLE_RATE;
  auto outFrames = static_cast<size_t>(std::floor((inFrames - 1) / step)) + 1;
  std::vector<float> out(2 * outFrames);
  for (size_t i = 0; i < outFrames; ++i) {
    double at = i * step;
    auto j = static_cast<size_t>(at);
    size_t next = std::min(j + 1, inFrames - 1);
    auto a = static_cast<float>(at - j);
    for (int side = 0; side < 2; ++side)
      out[2 * i + side] = frames[2 * j + side] + a * (frames[2 * next + side] - frames[2 * j + side]);
  }
  return out;
}

}  // namespace

DecodedSound decodeOggVorbis(const std::string& path) {
  VorbisFilePtr file(new OggVorbis_File{});
  // A failed open leaves the structure cleared, which ov_clear accepts again.
  if (int status = ov_fopen(path.c_str(), file.get()); status != 0)
    return {nullptr, path + (status == -1 ? ": cannot be opened"
                                          : ": not an OGG Vorbis file (error " + std::to_string(status) + ")")};
  vorbis_info* info = ov_info(file.get(), -1);
  if (!info || info->channels < 1 || info->channels > 2)
    return {nullptr, path + ": only mono and stereo sounds are supported"};
  const int channels = info->channels;
  const long rate = info->rate;

  std::vector<float> frames;
  if (ogg_int64_t total = ov_pcm_total(file.get(), -1); total > 0) frames.reserve(2 * static_cast<size_t>(total));
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long got = ov_read_float(file.get(), &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) return {nullptr, path + ": damaged OGG data (error " + std::to_string(got) + ")"};
    for (long i = 0; i < got; ++i) {
      frames.push_back(pcm[0][i]);
      frames.push_back(pcm[channels - 1][i]);
    }
  }
  if (frames.empty()) return {nullptr, path + ": holds no sound"};
  return {std::make_shared<const PcmData>(PcmData::fromFloats(resample(frames, rate))), ""};
}

}  // namespace platform

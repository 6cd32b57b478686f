#include "platform/audio/pcm_data.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The decoder writes into the samples it was sized for. Background data is always made as a mutable
// object (streamOggVorbis), so the cast is sound; its readers see it const.
void PcmData::startDecoding() const {
  if (decoder) decoder->start(const_cast<PcmData&>(*this));
}

PcmData PcmData::fromFloats(const std::vector<float>& interleaved) {
  size_t whole = interleaved.size() & ~size_t{1};  // a trailing half frame is dropped
  PcmData pcm;
  pcm.samples.reserve(whole);
  for (size_t i = 0; i < whole; ++i)
    pcm.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(interleaved[i] * 32768.0f), -32768L, 32767L)));
  return pcm;
}

}  // namespace platform

#include "platform/audio/pcm_data.h"

#include <algorithm>
#include <cmath>

namespace platform {

PcmData PcmData::fromFloats(const std::vector<float>& interleaved) {
  size_t whole = interleaved.size() & ~size_t{1};  // a trailing half frame is dropped
  PcmData pcm;
  pcm.samples.reserve(whole);
  for (size_t i = 0; i < whole; ++i)
    pcm.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(interleaved[i] * 32768.0f), -32768L, 32767L)));
  return pcm;
}

}  // namespace platform

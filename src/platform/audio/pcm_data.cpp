/*
 * Converts between 16-bit samples and floats, reading from the stream if there is one.
 */
#include "platform/audio/pcm_data.h"

#include <algorithm>
#include <cmath>

namespace platform {

void samplesToFloats(const int16_t* samples, size_t frames, float* out) {
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = samples[i] * PcmData::SCALE;
}

size_t PcmData::copy(float* out, size_t start, size_t wanted) const {
  if (stream) return stream->copy(out, start, wanted);
  // A start at or past the end gives 0, so the unsigned subtraction cannot wrap.
  const size_t count = start < frames() ? std::min(wanted, frames() - start) : 0;
  samplesToFloats(samples.data() + 2 * start, count, out);
  return count;
}

PcmData PcmData::fromFloats(const std::vector<float>& interleaved) {
  size_t whole = interleaved.size() & ~size_t{1};  // a trailing half frame is dropped
  PcmData pcm;
  pcm.samples.reserve(whole);
  // 1.0 scales to 32768, one past the 16-bit range, and is stored as 32767.
  for (size_t i = 0; i < whole; ++i)
    pcm.samples.push_back(static_cast<int16_t>(std::clamp(std::lround(interleaved[i] * 32768.0f), -32768L, 32767L)));
  return pcm;
}

}  // namespace platform

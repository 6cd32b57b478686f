#pragma once
// Decodes a whole OGG Vorbis file to the mixer's format: 44.1 kHz stereo. Mono is spread to both
// sides and other rates are resampled linearly. Safe to call from any thread; writes no trace.

#include <memory>
#include <string>

#include "platform/audio/pcm_data.h"

namespace platform {

struct DecodedSound {
  std::shared_ptr<const PcmData> pcm;  // none when the file could not be decoded
  std::string error;                   // why not
};

DecodedSound decodeOggVorbis(const std::string& path);

}  // namespace platform

#pragma once
// Decodes OGG Vorbis files to the mixer's format: 44.1 kHz stereo. Mono is spread to both sides and
// other rates are resampled linearly. Safe to call from any thread; writes no trace.

#include <memory>
#include <string>

#include "platform/audio/pcm_data.h"

namespace platform {

struct DecodedSound {
  std::shared_ptr<const PcmData> pcm;  // none when the file could not be decoded
  std::string error;                   // why not
};

// The whole file, decoded before it returns.
DecodedSound decodeOggVorbis(const std::string& path);
// Reads only the file's header before it returns; the frames are then streamed (PcmData::stream):
// decoded in the background, from the first reader on, just ahead of where the readers read. A file
// whose length is not known up front or that needs resampling is decoded at once instead.
DecodedSound streamOggVorbis(const std::string& path);

}  // namespace platform

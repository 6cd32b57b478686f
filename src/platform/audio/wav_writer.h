#pragma once
// Writes stereo 44.1 kHz 16-bit PCM WAV files, frame block by block; the header's sizes are filled
// in when the writer is finished. The file appears under its name only once it is complete: a
// writer that failed, or is destroyed unfinished, leaves nothing behind.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/file_save.h"

namespace platform {

class WavWriter {
 public:
  // None when the file cannot be created.
  static std::unique_ptr<WavWriter> create(const std::string& path);

  // Interleaved stereo floats in -1..1.
  void write(const float* interleaved, size_t frames);
  // Completes the header and puts the file in place; false (errno says why) when it could not be
  // written in full, and then there is no file.
  bool finish();

 private:
  WavWriter(std::string path, std::unique_ptr<TemporaryFile> file);
  // The header for this many bytes of samples, appended or (at offset 0) rewritten.
  bool writeHeader(uint32_t dataBytes, bool rewrite);

  std::string path_;
  std::unique_ptr<TemporaryFile> file_;  // null once finished
  uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace platform

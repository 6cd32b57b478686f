#pragma once
// Writes stereo 44.1 kHz 16-bit PCM WAV files, frame block by block; the header's sizes are filled
// in when the writer is finished or destroyed.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class WavWriter {
 public:
  // None when the file cannot be created.
  static std::unique_ptr<WavWriter> create(const std::string& path);
  ~WavWriter();

  // Interleaved stereo floats in -1..1.
  void write(const float* interleaved, size_t frames);
  // Completes the header; returns false when the file could not be written in full.
  bool finish();

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  explicit WavWriter(std::unique_ptr<std::FILE, FileCloser> file);
  void writeHeader(uint32_t dataBytes);

  std::unique_ptr<std::FILE, FileCloser> file_;
  uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace platform

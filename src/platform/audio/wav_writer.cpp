#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/pcm_data.h"

namespace platform {

namespace {

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return nullptr;
  std::unique_ptr<WavWriter> writer(new WavWriter(std::move(file)));
  writer->writeHeader(0);
  return writer;
}

WavWriter::WavWriter(std::unique_ptr<std::FILE, FileCloser> file) : file_(std::move(file)) {}

WavWriter::~WavWriter() { finish(); }

void WavWriter::writeHeader(uint32_t dataBytes) {
  constexpr uint32_t channels = 2;
  constexpr uint32_t bytesPerSample = 2;
  std::vector<uint8_t> header;
  putTag(header, "RIFF");
  putLittleEndian(header, 36 + dataBytes, 4);
  putTag(header, "WAVE");
  putTag(header, "fmt ");
  putLittleEndian(header, 16, 4);
  putLittleEndian(header, 1, 2);  // integer PCM
  putLittleEndian(header, channels, 2);
  putLittleEndian(header, PcmData::SAMPLE_RATE, 4);
  putLittleEndian(header, PcmData::SAMPLE_RATE * channels * bytesPerSample, 4);
  putLittleEndian(header, channels * bytesPerSample, 2);
  putLittleEndian(header, 8 * bytesPerSample, 2);
  putTag(header, "data");
  putLittleEndian(header, dataBytes, 4);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size() || failed_;
}

void WavWriter::write(const float* interleaved, size_t frames) {
  if (!file_) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(4 * frames);
  for (size_t i = 0; i < 2 * frames; ++i) {
    long sample = std::clamp(std::lround(interleaved[i] * 32767.0f), -32767L, 32767L);
    putLittleEndian(bytes, static_cast<uint32_t>(sample), 2);
  }
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size() || failed_;
  frames_ += frames;
}

bool WavWriter::finish() {
  if (!file_) return !failed_;
  std::rewind(file_.get());
  writeHeader(static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, UINT32_MAX - 36)));
  failed_ = std::fclose(file_.release()) != 0 || failed_;
  return !failed_;
}

}  // namespace platform

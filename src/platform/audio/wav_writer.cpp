/*
 * Turns blocks of float frames into a 16-bit stereo WAV built in a temporary file. Creation writes
 * a header with zero sizes, each accepted block appends samples and adds to the frame count, and
 * finishing rewrites the header from that count before the file gets its real name. After a failed
 * write, further blocks are ignored and finishing returns false.
 */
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
  auto file = std::make_unique<TemporaryFile>(path);
  if (!file->isOpen()) return nullptr;
  std::unique_ptr<WavWriter> writer(new WavWriter(path, std::move(file)));
  if (!writer->writeHeader(0, false)) return nullptr;
  return writer;
}

WavWriter::WavWriter(std::string path, std::unique_ptr<TemporaryFile> file)
    : path_(std::move(path)), file_(std::move(file)) {}

bool WavWriter::writeHeader(uint32_t dataBytes, bool rewrite) {
  constexpr uint32_t channels = 2;
  constexpr uint32_t bytesPerSample = 2;
  std::vector<uint8_t> header;
  putTag(header, "RIFF");
  // The header is 44 bytes and this size leaves out the first 8, hence 36 plus the samples.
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
  return rewrite ? file_->writeAt(0, header) : file_->writeAll(header);
}

void WavWriter::write(const float* interleaved, size_t frames) {
  if (!file_ || failed_) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(4 * frames);
  for (size_t i = 0; i < 2 * frames; ++i) {
    // Clamping is symmetric: 1.0 gives 32767 and -1.5 gives -32767. The cast keeps the two's
    // complement bits, so -1 is stored as FF FF.
    long sample = std::clamp(std::lround(interleaved[i] * 32767.0f), -32767L, 32767L);
    putLittleEndian(bytes, static_cast<uint32_t>(sample), 2);
  }
  failed_ = !file_->writeAll(bytes);
  frames_ += frames;
}

bool WavWriter::finish() {
  if (!file_) return !failed_;
  // Four bytes a frame, capped so that the 36 added in the header cannot overflow 32 bits.
  uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, UINT32_MAX - 36));
  // Stops at the first failing step, so the file is put in place only after its header is
  // complete.
  failed_ = failed_ || !writeHeader(dataBytes, true) || !file_->finish() || !file_->commitAs(path_);
  file_.reset();  // removes what was written unless it was put in place
  return !failed_;
}

}  // namespace platform

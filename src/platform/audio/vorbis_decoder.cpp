#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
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

// An open file whose format the mixer can take, or why not.
struct OpenedFile {
  VorbisFilePtr file;
  int channels = 0;
  long rate = 0;
  std::string error;
};

OpenedFile openFile(const std::string& path) {
  OpenedFile opened;
  opened.file.reset(new OggVorbis_File{});
  // A failed open leaves the structure cleared, which ov_clear accepts again.
  if (int status = ov_fopen(path.c_str(), opened.file.get()); status != 0) {
    opened.error = path + (status == -1 ? ": cannot be opened"
                                        : ": not an OGG Vorbis file (error " + std::to_string(status) + ")");
    return opened;
  }
  vorbis_info* info = ov_info(opened.file.get(), -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    opened.error = path + ": only mono and stereo sounds are supported";
    return opened;
  }
  opened.channels = info->channels;
  opened.rate = info->rate;
  return opened;
}

// Decodes a file block by block into samples sized for its whole length, on its own thread. Readers
// learn how far it has got through an atomic count; stopping (when the data goes) ends the thread
// between blocks.
class VorbisBackgroundDecoder : public BackgroundDecoder {
 public:
  VorbisBackgroundDecoder(OpenedFile opened, std::string path) : opened_(std::move(opened)), path_(std::move(path)) {}

  void start(PcmData& target) override {
    std::call_once(started_, [&] { thread_ = std::jthread([this, &target](std::stop_token stop) { run(stop, target); }); });
  }
  size_t framesReady() const override { return ready_.load(std::memory_order_acquire); }
  void waitForFrames(size_t frames) const override {
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [&] { return stopped_ || framesReady() >= frames; });
  }
  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  void run(const std::stop_token& stop, PcmData& target) {
    const size_t capacity = target.frames();
    std::vector<char> block(4096 * 2 * sizeof(int16_t));
    size_t frame = 0;
    int section = 0;
    std::string fault;
    while (!stop.stop_requested() && frame < capacity) {
      long bytes = ov_read(opened_.file.get(), block.data(), static_cast<int>(block.size()), 0, 2, 1, &section);
      if (bytes == 0) break;
      if (bytes < 0) {
        fault = path_ + ": damaged OGG data (error " + std::to_string(bytes) + ")";
        break;
      }
      frame = store(block, static_cast<size_t>(bytes), frame, target);
      publish(frame);
    }
    // A file that ends early (damaged, or shorter than its header said) leaves silence up to its length.
    std::lock_guard lock(mutex_);
    if (!fault.empty()) error_ = fault;
    if (!stop.stop_requested()) ready_.store(capacity, std::memory_order_release);
    stopped_ = true;
    progress_.notify_all();
  }

  // Copies a block of 16-bit samples in, spreading mono to both sides; returns the next frame.
  size_t store(const std::vector<char>& block, size_t bytes, size_t frame, PcmData& target) const {
    const auto* samples = reinterpret_cast<const int16_t*>(block.data());
    const size_t frames = std::min(bytes / sizeof(int16_t) / opened_.channels, target.frames() - frame);
    for (size_t i = 0; i < frames; ++i, ++frame) {
      target.samples[2 * frame] = samples[i * opened_.channels];
      target.samples[2 * frame + 1] = samples[i * opened_.channels + opened_.channels - 1];
    }
    return frame;
  }

  void publish(size_t frame) {
    std::lock_guard lock(mutex_);
    ready_.store(frame, std::memory_order_release);
    progress_.notify_all();
  }

  OpenedFile opened_;
  std::string path_;
  std::once_flag started_;
  std::atomic<size_t> ready_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable progress_;
  bool stopped_ = false;
  std::string error_;
  std::jthread thread_;  // last: it stops and is joined before the rest goes
};

}  // namespace

DecodedSound streamOggVorbis(const std::string& path) {
  OpenedFile opened = openFile(path);
  if (!opened.error.empty()) return {nullptr, opened.error};
  const ogg_int64_t total = ov_pcm_total(opened.file.get(), -1);
  if (total <= 0 || opened.rate != PcmData::SAMPLE_RATE) return decodeOggVorbis(path);
  auto pcm = std::make_shared<PcmData>();
  pcm->samples.assign(2 * static_cast<size_t>(total), 0);
  pcm->decoder = std::make_unique<VorbisBackgroundDecoder>(std::move(opened), path);
  return {std::move(pcm), ""};
}

DecodedSound decodeOggVorbis(const std::string& path) {
  OpenedFile opened = openFile(path);
  if (!opened.error.empty()) return {nullptr, opened.error};
  VorbisFilePtr& file = opened.file;
  const int channels = opened.channels;
  const long rate = opened.rate;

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

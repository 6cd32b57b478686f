#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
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

// Streams a file: a thread of its own decodes it chunk by chunk, the chunks every reader is about
// to read first, and drops the chunks no reader needs any more. Readers copy from the chunks held
// under a short lock; a chunk once made never changes.
class VorbisStream : public FrameStream {
 public:
  static constexpr size_t CHUNK_FRAMES = 16384;  // about 0.4 s
  // How far ahead of each reader the frames are kept decoded.
  static constexpr size_t AHEAD_FRAMES = 2 * PcmData::SAMPLE_RATE;

  VorbisStream(OpenedFile opened, std::string path, size_t frames)
      : opened_(std::move(opened)), path_(std::move(path)), frames_(frames),
        chunks_((frames + CHUNK_FRAMES - 1) / CHUNK_FRAMES) {}

  size_t frames() const override { return frames_; }

  std::unique_ptr<Reader> reader(size_t next, size_t restart) override {
    auto made = std::make_unique<StreamReader>(*this, next, restart);
    {
      std::lock_guard lock(mutex_);
      readers_.push_back(made.get());
      if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    wanted_.notify_all();
    return made;
  }

  size_t copy(float* out, size_t start, size_t wanted) const override {
    size_t copied = 0;
    while (copied < wanted && start + copied < frames_) {
      const size_t frame = start + copied;
      std::shared_ptr<const Chunk> chunk = chunkAt(frame / CHUNK_FRAMES);
      if (!chunk) break;
      const size_t offset = frame % CHUNK_FRAMES;
      const size_t run = std::min(wanted - copied, chunk->size() / 2 - offset);
      samplesToFloats(chunk->data() + 2 * offset, run, out + 2 * copied);
      copied += run;
    }
    return copied;
  }

  void waitFor(size_t start, size_t frames) const override {
    const size_t end = std::min(frames_, start + frames);
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] {
      for (size_t frame = start - start % CHUNK_FRAMES; frame < end; frame += CHUNK_FRAMES)
        if (!chunks_[frame / CHUNK_FRAMES]) return stopped_;
      return true;
    });
  }

  size_t framesHeld() const override {
    std::lock_guard lock(mutex_);
    size_t held = 0;
    for (const auto& chunk : chunks_) held += chunk ? chunk->size() / 2 : 0;
    return held;
  }

  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  using Chunk = std::vector<int16_t>;

  class StreamReader : public Reader {
   public:
    StreamReader(VorbisStream& stream, size_t next, size_t restart) : stream_(stream), next_(next), restart_(restart) {}
    ~StreamReader() override { stream_.forget(this); }
    void moveTo(size_t next, size_t restart, bool heard) override { stream_.move(*this, next, restart, heard); }

   private:
    friend class VorbisStream;
    VorbisStream& stream_;
    size_t next_, restart_;  // under the stream's lock
    bool heard_ = true;
  };

  std::shared_ptr<const Chunk> chunkAt(size_t index) const {
    std::lock_guard lock(mutex_);
    return chunks_[index];
  }

  void move(StreamReader& reader, size_t next, size_t restart, bool heard) {
    bool newChunk;
    {
      std::lock_guard lock(mutex_);
      newChunk = next / CHUNK_FRAMES != reader.next_ / CHUNK_FRAMES || restart != reader.restart_ ||
                 heard != reader.heard_;
      reader.next_ = next;
      reader.restart_ = restart;
      reader.heard_ = heard;
    }
    if (newChunk) wanted_.notify_all();
  }

  void forget(const StreamReader* reader) {
    {
      std::lock_guard lock(mutex_);
      std::erase(readers_, reader);
    }
    wanted_.notify_all();
  }

  // The chunks the readers that are heard need, the most urgent first: each one's next ones, then
  // those it goes on with after the end.
  std::vector<size_t> neededChunks() const {
    std::vector<size_t> needed;
    auto add = [&](size_t from, size_t count) {
      for (size_t frame = from - from % CHUNK_FRAMES; frame < std::min(from + count, frames_); frame += CHUNK_FRAMES)
        if (std::find(needed.begin(), needed.end(), frame / CHUNK_FRAMES) == needed.end())
          needed.push_back(frame / CHUNK_FRAMES);
    };
    for (const StreamReader* reader : readers_)
      if (reader->heard_) add(reader->next_, AHEAD_FRAMES);
    for (const StreamReader* reader : readers_)
      if (reader->heard_ && reader->next_ + AHEAD_FRAMES > frames_ && reader->restart_ < frames_)
        add(reader->restart_, reader->next_ + AHEAD_FRAMES - frames_);
    return needed;
  }

  void run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      const std::vector<size_t> needed = neededChunks();
      for (size_t index = 0; index < chunks_.size(); ++index)
        if (std::find(needed.begin(), needed.end(), index) == needed.end()) chunks_[index].reset();
      auto missing = std::find_if(needed.begin(), needed.end(), [&](size_t index) { return !chunks_[index]; });
      if (missing == needed.end()) {
        wanted_.wait(lock, stop, [&] { return neededChunks() != needed; });
        continue;
      }
      const size_t index = *missing;
      lock.unlock();
      std::shared_ptr<const Chunk> chunk = decodeChunk(index);
      lock.lock();
      chunks_[index] = std::move(chunk);
      made_.notify_all();
    }
    stopped_ = true;
    made_.notify_all();
  }

  // Decodes one chunk, going on from the last one where it can, else seeking to it. What a fault
  // leaves undecoded is silence.
  std::shared_ptr<const Chunk> decodeChunk(size_t index) {
    const size_t first = index * CHUNK_FRAMES;
    const size_t count = std::min(CHUNK_FRAMES, frames_ - first);
    auto chunk = std::make_shared<Chunk>(2 * count, 0);
    if (position_ != first) {
      if (int status = ov_pcm_seek(opened_.file.get(), static_cast<ogg_int64_t>(first)); status != 0)
        return fault(chunk, path_ + ": cannot seek in the OGG data (error " + std::to_string(status) + ")");
      position_ = first;
    }
    std::vector<char> block(4096 * 2 * sizeof(int16_t));
    int section = 0;
    for (size_t frame = 0; frame < count;) {
      const size_t wantedBytes = std::min(block.size(), (count - frame) * opened_.channels * sizeof(int16_t));
      long bytes = ov_read(opened_.file.get(), block.data(), static_cast<int>(wantedBytes), 0, 2, 1, &section);
      if (bytes == 0) break;  // a file shorter than its header said: silence up to its length
      if (bytes < 0) return fault(chunk, path_ + ": damaged OGG data (error " + std::to_string(bytes) + ")");
      const size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / opened_.channels;
      store(block, frames, *chunk, frame);
      frame += frames;
      position_ += frames;
    }
    return chunk;
  }

  std::shared_ptr<const Chunk> fault(std::shared_ptr<Chunk> chunk, const std::string& why) {
    position_ = SIZE_MAX;  // seek again before the next chunk
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = why;
    return chunk;
  }

  // Copies a block of 16-bit samples in, spreading mono to both sides.
  void store(const std::vector<char>& block, size_t frames, Chunk& chunk, size_t at) const {
    const auto* samples = reinterpret_cast<const int16_t*>(block.data());
    for (size_t i = 0; i < frames; ++i, ++at) {
      chunk[2 * at] = samples[i * opened_.channels];
      chunk[2 * at + 1] = samples[i * opened_.channels + opened_.channels - 1];
    }
  }

  OpenedFile opened_;  // the decoding thread's only
  std::string path_;
  const size_t frames_;
  size_t position_ = 0;  // the frame the file reads next; the decoding thread's only
  mutable std::mutex mutex_;
  mutable std::condition_variable made_;  // a chunk was made, or decoding stopped
  std::condition_variable_any wanted_;    // the readers moved
  std::vector<std::shared_ptr<const Chunk>> chunks_;
  std::vector<const StreamReader*> readers_;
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
  pcm->stream = std::make_unique<VorbisStream>(std::move(opened), path, static_cast<size_t>(total));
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

/*
 * Makes sounds from OGG Vorbis files or floats, and passes their samples to playbacks and callers.
 * A Sound shares its PcmData with the playbacks it starts; after close() the pointer is null, so
 * each method that needs it checks first. A streamed sound decodes in the background, so its
 * faults come to light only when play() or extract() looks for them.
 */
#include "platform/audio/sound.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/audio/pcm_data.h"
#include "platform/audio/vorbis_decoder.h"
#include "platform/trace.h"

namespace platform {

Sound::Sound(Passkey, std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}

std::shared_ptr<Sound> Sound::load(const std::string& path) { return loadAll({path}).front(); }

std::vector<std::shared_ptr<Sound>> Sound::loadAll(const std::vector<std::string>& paths) {
  std::vector<std::future<DecodedSound>> decoding;
  // Every decode starts before the first result is awaited; the results are then taken in path
  // order, so entry i belongs to path i.
  for (const auto& path : paths) decoding.push_back(std::async(std::launch::async, decodeOggVorbis, path));
  std::vector<std::shared_ptr<Sound>> sounds;
  for (auto& pending : decoding) {
    DecodedSound decoded = pending.get();
    if (decoded.pcm) {
      sounds.push_back(std::make_shared<Sound>(Passkey{}, decoded.pcm));
    } else {
      Trace::notice("sound not loaded, the game plays on without it: " + decoded.error);
      sounds.push_back(nullptr);
    }
  }
  return sounds;
}

std::shared_ptr<Sound> Sound::fromFrames(const std::vector<float>& interleaved) {
  return std::make_shared<Sound>(Passkey{}, std::make_shared<const PcmData>(PcmData::fromFloats(interleaved)));
}

std::shared_ptr<Sound> Sound::stream(const std::string& path) {
  DecodedSound opened = streamOggVorbis(path);
  if (!opened.pcm) {
    Trace::notice("sound not loaded, the game plays on without it: " + opened.error);
    return nullptr;
  }
  return std::make_shared<Sound>(Passkey{}, opened.pcm);
}

void Sound::reportDecodingFault() const {
  if (faultReported_ || !pcm_ || !pcm_->stream) return;
  if (std::string fault = pcm_->stream->error(); !fault.empty()) {
    Trace::write("sound decoded in part: " + fault);
    faultReported_ = true;
  }
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int repeats) const {
  if (!pcm_) return nullptr;
  reportDecodingFault();
  // 500 ms is frame 22050; a negative start counts as 0.
  auto startFrame = static_cast<size_t>(std::llround(millisecondsToFrames(std::max(startMs, 0.0))));
  return AudioSystem::instance().startSound(pcm_, startFrame, repeats);
}

size_t Sound::extract(std::vector<float>& target, size_t frames, size_t startFrame) const {
  if (!pcm_ || startFrame >= pcm_->frames()) return 0;
  const size_t count = std::min(frames, pcm_->frames() - startFrame);
  const size_t at = target.size();
  target.resize(at + 2 * count);
  size_t copied = 0;
  if (!pcm_->stream) {
    copied = pcm_->copy(target.data() + at, startFrame, count);
  } else {
    // A streamed sound is decoded where the extraction reads, a stretch at a time.
    std::unique_ptr<FrameStream::Reader> reader = pcm_->stream->reader(startFrame, pcm_->frames());
    while (copied < count) {
      reader->moveTo(startFrame + copied, pcm_->frames());
      // One frame is enough to go on, as copy() takes whatever is decoded. Waiting for the whole
      // count could last for ever: the stream decodes only about 88200 frames past the reader,
      // which moves on just with this loop.
      pcm_->stream->waitFor(startFrame + copied, 1);
      const size_t run = pcm_->copy(target.data() + at + 2 * copied, startFrame + copied, count - copied);
      if (run == 0) break;  // decoding stopped
      copied += run;
    }
    reportDecodingFault();
  }
  // Cuts off the room made for frames that never came, so the target grows by exactly what is
  // returned.
  target.resize(at + 2 * copied);
  return copied;
}

size_t Sound::frames() const { return pcm_ ? pcm_->frames() : 0; }

size_t Sound::framesDecoded() const { return pcm_ ? pcm_->framesHeld() : 0; }

double Sound::length() const { return framesToMilliseconds(static_cast<double>(frames())); }

void Sound::close() { pcm_.reset(); }

}  // namespace platform

#include "platform/audio/voice.h"

#include <algorithm>

namespace platform {

AssetSource::AssetSource(std::shared_ptr<const PcmData> pcm, size_t startFrame, int passes)
    : AssetSource(pcm, startFrame, passes, startFrame) {}

AssetSource::AssetSource(std::shared_ptr<const PcmData> pcm, size_t startFrame, int passes, size_t cursor)
    : pcm_(std::move(pcm)),
      startFrame_(std::min(startFrame, pcm_->frames())),
      passesLeft_(std::max(passes, 1)),
      cursor_(std::min(cursor, pcm_->frames())) {
  if (pcm_->stream) reader_ = pcm_->stream->reader(cursor_, restartFrame());
}

size_t AssetSource::read(float* out, size_t frames) {
  settle();
  size_t written = 0;
  while (written < frames && !exhausted_) {
    const size_t run = pcm_->copy(out + 2 * written, cursor_, frames - written);
    if (run == 0) {
      // Decoding has not got this far yet: silence, and the playback waits where it is.
      std::fill(out + 2 * written, out + 2 * frames, 0.0f);
      written = frames;
      break;
    }
    written += run;
    cursor_ += run;
    settle();
  }
  if (reader_) reader_->moveTo(cursor_, restartFrame());
  return written;
}

void AssetSource::skip(size_t frames) {
  settle();
  for (size_t left = frames; left > 0 && !exhausted_; settle()) {
    const size_t run = std::min(left, pcm_->frames() - cursor_);
    cursor_ += run;
    left -= run;
  }
  if (reader_) reader_->moveTo(cursor_, restartFrame(), false);
}

void AssetSource::awaitFrames(size_t frames) const {
  if (!reader_ || exhausted_) return;
  const size_t end = pcm_->frames();
  reader_->moveTo(cursor_, restartFrame());  // a continuation set since the last read is wanted too
  pcm_->stream->waitFor(cursor_, frames);
  if (cursor_ + frames > end && restartFrame() < end) pcm_->stream->waitFor(restartFrame(), cursor_ + frames - end);
}

size_t AssetSource::restartFrame() const {
  if (passesLeft_ > 1) return startFrame_;
  return continuation_.value_or(pcm_->frames());
}

// At the end of a pass: the next pass, else the end (known as soon as the last frame is read),
// then the continuation, pass after pass, for as long as it is left running.
void AssetSource::settle() {
  const size_t end = pcm_->frames();
  while (cursor_ >= end && !exhausted_) {
    if (passesLeft_ > 1) {
      --passesLeft_;
      cursor_ = startFrame_;
      continue;
    }
    finished_ = true;
    if (continuation_ && *continuation_ < end)
      cursor_ = *continuation_;
    else
      exhausted_ = true;
  }
}

double AssetSource::positionMs() const {
  size_t frame = finished_ ? pcm_->frames() : cursor_;
  return framesToMilliseconds(static_cast<double>(frame));
}

size_t StreamSource::read(float* out, size_t frames) {
  size_t got = ring_.read(out, frames);
  played_ += got;
  if (got == frames || inputEnded_) return got;
  // Running dry before the game thread wrote more: play silence rather than end.
  std::fill(out + 2 * got, out + 2 * frames, 0.0f);
  return frames;
}

size_t StreamSource::write(const float* interleaved, size_t frames) {
  size_t accepted = ring_.write(interleaved, frames);
  written_ += accepted;
  return accepted;
}

}  // namespace platform

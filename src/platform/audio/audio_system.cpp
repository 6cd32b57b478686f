/*
 * Connects the game thread to the mixer: it starts voices, tells the game when they end, feeds
 * generated sounds and, without a device, pulls the mix itself. A new sound becomes a Voice in the
 * mixer plus a SoundChannel for the caller, and is heard after the next commit. A sound restarted
 * from its own completion notice can instead take the ended voice's place at once. The mixer's
 * lock is not recursive, so it is released before events are dispatched or mixer methods that lock
 * are called.
 */
#include "platform/audio/audio_system.h"

#include "platform/context.h"

#include "platform/audio/generated_sound.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/sound_channel.h"
#include "platform/audio/wav_writer.h"
#include "platform/events/event.h"
#include "platform/trace.h"

namespace platform {

namespace {
// A generated sound is asked at most this often per tick, whatever its listener writes.
constexpr int MAX_REQUESTS_PER_TICK = 8;
}  // namespace

AudioSystem& AudioSystem::instance() { return Context::current().service<AudioSystem>(); }

AudioSystem::AudioSystem() : mixer_(std::make_shared<Mixer>()) {}

// Members go in reverse order: the WAV file is finished and the device closed before the mixer goes.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::openDevice() {
  // Opening twice keeps the first device; after a failure device_ stays null and tick() goes on
  // mixing.
  if (device_) return true;
  std::string error;
  device_ = SdlAudioOutput::open(mixer_, error);
  if (!device_) Trace::write("audio: no sound device (" + error + "); the game runs silent");
  return device_ != nullptr;
}

bool AudioSystem::recordTo(const std::string& wavPath) {
  // The recorder is fed from advanceNullDevice(), which does not run while a device is open.
  if (device_) {
    Trace::write("audio: cannot record " + wavPath + " while a sound card plays the mix");
    return false;
  }
  recorder_ = WavWriter::create(wavPath);
  if (!recorder_) Trace::write("audio: cannot create " + wavPath);
  return recorder_ != nullptr;
}

void AudioSystem::tick() {
  // Both dispatches come before the commit, so sounds that listeners start here go live this tick,
  // and new streams have had a chance to be filled.
  dispatchEnds();
  requestSampleData();
  mixer_->commit();
  if (!device_) advanceNullDevice();
}

bool AudioSystem::finishRecording() {
  // Having no recorder counts as success; the recorder is dropped either way.
  bool written = !recorder_ || recorder_->finish();
  if (!written) Trace::write("audio: the WAV file could not be written in full");
  recorder_.reset();
  return written;
}

void AudioSystem::shutdown() {
  mixer_->removeAll();
  device_.reset();
  finishRecording();
  tickMix_.clear();
  endsInHand_.clear();
}

std::shared_ptr<SoundChannel> AudioSystem::startSound(const std::shared_ptr<const PcmData>& pcm, size_t startFrame,
                                                      int repeats) {
  // Matches while end notices are being dispatched; at other times endsInHand_ is empty and a
  // fresh voice is made.
  if (auto adopted = adoptContinuation(pcm, startFrame, repeats)) return adopted;
  auto voice = std::make_shared<Voice>(std::make_unique<AssetSource>(pcm, startFrame, repeats));
  mixer_->add(voice);
  return channelFor(voice);
}

std::shared_ptr<SoundChannel> AudioSystem::startStream(const std::shared_ptr<GeneratedSound>& generator) {
  auto voice = std::make_shared<Voice>(std::make_unique<StreamSource>());
  // The voice does not keep the generator alive; requestSampleData() ends the input once it is
  // gone.
  voice->generator = generator;
  mixer_->add(voice);
  return channelFor(voice);
}

std::shared_ptr<SoundChannel> AudioSystem::channelFor(const std::shared_ptr<Voice>& voice) {
  auto channel = std::make_shared<SoundChannel>(voice, mixer_);
  // Voice and channel need each other: the channel gets the voice here, and the voice gets the
  // channel to deliver its end notice.
  voice->channel = channel;
  return channel;
}

std::shared_ptr<SoundChannel> AudioSystem::adoptContinuation(const std::shared_ptr<const PcmData>& pcm,
                                                             size_t startFrame, int repeats) {
  for (auto& ended : endsInHand_) {
    std::shared_ptr<Voice> next;
    {
      Mixer::Lock guard = mixer_->lock();
      auto* asset = dynamic_cast<AssetSource*>(ended->source.get());
      // The request must use the same data and start exactly where the ended voice continues. A
      // voice already taken over is marked removed, so a second request cannot claim it.
      if (ended->removed || !asset || asset->pcm() != pcm || asset->continuationStart() != startFrame) continue;
      next = std::make_shared<Voice>(std::make_unique<AssetSource>(pcm, startFrame, repeats, asset->cursor()));
      next->gainLeft = ended->gainLeft;
      next->gainRight = ended->gainRight;
    }
    // Runs after the guard's scope has closed, because replace() takes the lock itself.
    mixer_->replace(ended, next);
    return channelFor(next);
  }
  return nullptr;
}

void AudioSystem::dispatchEnds() {
  // Kept in a member so that startSound(), called from a listener, can find these voices.
  endsInHand_ = mixer_->takeEndsDue();
  for (const auto& voice : endsInHand_) {
    // When the channel no longer exists there is nobody to notify, but the voice is still removed
    // below.
    if (auto channel = voice->channel.lock()) {
      Event complete(Event::SOUND_COMPLETE);
      channel->dispatchEvent(complete);
    }
  }
  // Continuations nobody took over stop here, with every other ended playback.
  for (const auto& voice : endsInHand_) mixer_->remove(voice);
  endsInHand_.clear();
}

void AudioSystem::requestSampleData() {
  for (const auto& voice : mixer_->streamsTakingInput()) {
    auto generator = voice->generator.lock();
    if (generator) {
      feed(*voice, *generator);
    } else {
      Mixer::Lock guard = mixer_->lock();
      static_cast<StreamSource&>(*voice->source).endInput();
    }
  }
}

void AudioSystem::feed(Voice& voice, GeneratedSound& generator) {
  auto& stream = static_cast<StreamSource&>(*voice.source);
  // A listener writing 2048 frames a time on the null device fills an empty buffer in four
  // requests: 4 * 2048 reaches AHEAD_FRAMES.
  for (int asked = 0; asked < MAX_REQUESTS_PER_TICK; ++asked) {
    size_t buffered;
    size_t written;
    {
      Mixer::Lock guard = mixer_->lock();
      // Checked anew each round, since the listener may have stopped the sound or the last answer
      // may have ended it.
      if (voice.removed || stream.inputEnded()) return;
      buffered = stream.ring().frames();
      written = stream.framesWritten();
    }
    if (buffered >= GeneratedSound::AHEAD_FRAMES) return;
    SampleDataEvent request(static_cast<double>(written));
    generator.dispatchEvent(request);
    // A frame is two floats, so an odd last float is ignored, and a single float counts as an
    // empty answer.
    size_t frames = std::min(request.data.size() / 2, GeneratedSound::MAX_REQUEST_FRAMES);
    if (request.data.size() / 2 > GeneratedSound::MAX_REQUEST_FRAMES)
      Trace::write("audio: a generated sound wrote more than " + std::to_string(GeneratedSound::MAX_REQUEST_FRAMES) +
                   " frames for one request; the rest is dropped");
    Mixer::Lock guard = mixer_->lock();
    if (frames == 0)
      stream.endInput();
    else
      stream.write(request.data.data(), frames);
  }
}

void AudioSystem::advanceNullDevice() {
  tickMix_.resize(2 * FRAMES_PER_TICK);
  // Waiting for the decoder first keeps the mix independent of how fast decoding runs.
  mixer_->awaitStreams(FRAMES_PER_TICK);
  mixer_->mix(tickMix_.data(), FRAMES_PER_TICK);
  if (recorder_) recorder_->write(tickMix_.data(), FRAMES_PER_TICK);
}

}  // namespace platform

/*
 * Plays a sound asset through a channel that is replaced at each start. play(), playFrom() and
 * loop() pass a gate (a sound is present and its switch is on), then start() gets a channel and
 * updateChannel() puts the track's settings and end listener on it. The end notice arrives in
 * soundHandler(), which starts a loop again or marks the track as not playing. Pitch playback
 * shares updateChannel(), but its channel is fed by sampleData(), block by block.
 */
#include "sound/sound_track.h"

#include <cmath>

#include "platform/audio/generated_sound.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_channel.h"
#include "platform/trace.h"
#include "sound/sound_list.h"

namespace odelia {

using platform::Trace;

// The parameter has been moved from by the time type_ is set, so type_ tests the member sound_;
// this relies on sound_ being declared before type_.
SoundTrack::SoundTrack(std::shared_ptr<platform::Sound> sound, bool type, CompleteCallback complete,
                       SoundList* registry)
    : sound_(std::move(sound)), complete_(std::move(complete)), type_(sound_ && type), registry_(registry) {
  if (!sound_) return;
  // An idle channel and a transform exist from the start so that volume and pan can be set before
  // the first playback; without them the setters return and store nothing.
  channel_ = std::make_shared<platform::SoundChannel>();
  transform_.emplace();
}

const SoundList& SoundTrack::registry() const { return registry_ ? *registry_ : SoundList::singleton(); }

bool SoundTrack::switchOn() const { return type_ ? registry().isMusicPlaying : registry().isSoundPlaying; }

// ---- Playback ----

void SoundTrack::play(bool resume) {
  if (!gateOpen()) {
    isPlaying = isLoop = false;
    return;
  }
  isPlaying = true;
  start(resume ? pos_ : 0);
}

void SoundTrack::playFrom(int position) {
  if (!gateOpen()) {
    isPlaying = isLoop = false;
    return;
  }
  isPlaying = true;
  pos_ = position;
  start(pos_);
}

void SoundTrack::loop(int loopPosition, bool resume) {
  if (!gateOpen()) {
    isPlaying = isLoop = false;
    return;
  }
  isPlaying = isLoop = true;
  loopPos_ = loopPosition;
  // Resuming affects the first pass only. After a pause at 4500 ms, loop(0, true) starts at 4500
  // and the later passes start at 0.
  start(resume ? pos_ : loopPos_);
}

// Starts the asset once; the previous channel plays on, out of the track's control.
void SoundTrack::start(int fromMs) {
  channel_ = sound_->play(fromMs, 1);
  updateChannel();
}

void SoundTrack::updateChannel() {
  // Callers set isPlaying before it is known whether a channel was obtained, so a failed start is
  // taken back here.
  if (!channel_) {
    isPlaying = isLoop = false;
    Trace::write(NULL_CHANNEL);
    return;
  }
  // A new channel starts at full volume and centre pan.
  if (volume_ < 1) setVolume(volume_);
  if (pan_ != 0) setPan(pan_);
  channel_->addEventListener(platform::Event::SOUND_COMPLETE, endListener());
  // The loop's next pass follows this one without waiting for the end notice.
  if (isLoop) channel_->continueAt(loopPos_);
}

void SoundTrack::soundHandler() {
  pos_ = 0;
  if (isLoop) {
    pos_ = loopPos_;
    start(loopPos_);
  } else {
    isPlaying = false;
  }
  // Called last, so a callback that starts the track again does not have its isPlaying overwritten
  // by the lines above.
  if (complete_) complete_(*this);
}

void SoundTrack::pause() {
  isPlaying = false;
  if (!channel_) {
    Trace::write(NULL_CHANNEL);
    return;
  }
  // Read before the channel is stopped, and cut to whole milliseconds. isLoop keeps its value
  // here, unlike in stop().
  pos_ = static_cast<int>(channel_->position());
  channel_->stop();
}

void SoundTrack::stop() {
  isPlaying = isLoop = false;
  pos_ = loopPos_ = 0;
  if (!channel_) {
    Trace::write(NULL_CHANNEL);
    return;
  }
  channel_->stop();
  // Block requests no longer reach sampleData() after this; pitchPlay() adds the listener again.
  if (pitchSound_) pitchSound_->removeEventListener(platform::SampleDataEvent::SAMPLE_DATA, sampleListener());
  target_.clear();
}

void SoundTrack::cleanup() {
  stop();
  if (sound_) sound_->close();
  if (!channel_) {
    Trace::write(NULL_CHANNEL);
    return;
  }
  channel_->removeEventListener(platform::Event::SOUND_COMPLETE, endListener());
}

// ---- Volume, pan, levels ----

void SoundTrack::setVolume(double volume) {
  if (!channel_ || !transform_) {
    Trace::write(NULL_CHANNEL);
    return;
  }
  // volume_ keeps the caller's value and only the transform gets the master factor, so reapplying
  // volume_ to a new channel does not multiply the factor in twice: 0.5 with a musicVolume of 0.4
  // gives 0.2 each time.
  volume_ = volume;
  transform_->volume = volume * (type_ ? registry().musicVolume : registry().soundVolume);
  channel_->setSoundTransform(*transform_);
}

void SoundTrack::setPan(double pan) {
  if (!channel_ || !transform_) {
    Trace::write(NULL_CHANNEL);
    return;
  }
  pan_ = pan;
  transform_->pan = pan;
  channel_->setSoundTransform(*transform_);
}

// Zero, negative and NaN rates all fail the test and become 0; 100 becomes 64.
void SoundTrack::setPitchRate(double rate) { pitchRate_ = rate > 0 ? std::min(rate, MAX_PITCH_RATE) : 0; }

double SoundTrack::position() const {
  if (channel_) return channel_->position();
  Trace::write(NULL_CHANNEL);
  return 0;
}

std::optional<SoundLevels> SoundTrack::levels() const {
  if (channel_) return SoundLevels{channel_->leftPeak(), channel_->rightPeak()};
  Trace::write(NULL_CHANNEL);
  return std::nullopt;
}

double SoundTrack::leftLevel() const { return levels().value_or(SoundLevels{}).left; }

double SoundTrack::rightLevel() const { return levels().value_or(SoundLevels{}).right; }

double SoundTrack::peak() const {
  SoundLevels now = levels().value_or(SoundLevels{});
  return (now.left + now.right) / 2;
}

std::optional<double> SoundTrack::numericProperty(const std::string& name) const {
  if (name == "volume") return volume_;
  if (name == "pan") return pan_;
  return std::nullopt;
}

// Goes through the setters so that each tween step reaches the channel at once.
bool SoundTrack::setNumericProperty(const std::string& name, double value) {
  if (name == "volume")
    setVolume(value);
  else if (name == "pan")
    setPan(value);
  else
    return false;
  return true;
}

// ---- Pitch playback ----

void SoundTrack::pitchPlay(uint32_t startOffset, uint32_t endMargin) {
  // Tests the switch alone, not the sound: without a sound, sampleData() fills its blocks with
  // silence.
  if (!switchOn()) {
    isPlaying = isLoop = false;
    return;
  }
  startOffset_ = startOffset;
  endMargin_ = endMargin;
  target_ = {};
  position_ = 0;
  // The rate is reset as well, so setPitchRate() has to follow each pitchPlay(); at rate 0 the
  // reading does not advance.
  pitchRate_ = 0;
  if (!pitchSound_) pitchSound_ = std::make_shared<platform::GeneratedSound>();
  pitchSound_->addEventListener(platform::SampleDataEvent::SAMPLE_DATA, sampleListener());
  channel_ = pitchSound_->play();
  isPlaying = true;
  updateChannel();
}

void SoundTrack::sampleData(platform::SampleDataEvent& request) {
  target_.clear();
  const double rate = pitchRate_;
  const auto first = static_cast<size_t>(position_);
  const double fraction = position_ - static_cast<double>(first);
  const double advance = BLOCK_SIZE * rate;
  // The two extra frames cover the fraction at the start and the right-hand neighbour of the last
  // interpolated point. Rate 1.5 advances 4608 frames and asks for 4610.
  const size_t wanted = static_cast<size_t>(std::ceil(advance)) + 2;
  const size_t got = sound_ ? sound_->extract(target_, wanted, first) : 0;
  size_t frames = BLOCK_SIZE;
  // A short read near the asset's end fills only part of the block: 1536 frames at rate 1.5 give
  // 1024 output frames. Nothing read gives 0, which keeps the loop from indexing an empty target_.
  if (got != wanted) frames = rate == 0 ? 0 : std::min<size_t>(static_cast<size_t>(got / rate), BLOCK_SIZE);

  // More than 0 frames also means sound_ is not null. This block was already extracted at the old
  // position, so the jump shows from the next block on.
  if (frames > 0 && position_ > static_cast<double>(sound_->frames()) - endMargin_) position_ = startOffset_;

  // Beyond the frames extracted, the last one is read again.
  auto sample = [&](size_t frame, int side) { return target_[2 * std::min(frame, got - 1) + side]; };
  std::vector<float>& out = request.data;
  out.reserve(out.size() + 2 * BLOCK_SIZE);
  // p walks through the extracted frames and weight is its fractional part. At rate 0.5 from 0, j
  // runs 0, 0, 1, 1 and weight 0, 0.5, 0, 0.5, so each pair of neighbours is fetched once and used
  // twice.
  double p = fraction;
  double weight = fraction;
  size_t pairAt = SIZE_MAX;
  float left0 = 0, left1 = 0, right0 = 0, right1 = 0;
  for (size_t i = 0; i < frames; ++i) {
    auto j = static_cast<size_t>(p);
    if (j != pairAt) {
      pairAt = j;
      left0 = sample(j, 0);
      right0 = sample(j, 1);
      left1 = sample(j + 1, 0);
      right1 = sample(j + 1, 1);
    }
    auto a = static_cast<float>(weight);
    out.push_back(left0 + a * (left1 - left0));
    out.push_back(right0 + a * (right1 - right0));
    p += rate;
    weight += rate;
    weight -= std::floor(weight);
  }
  // Pads with zeros so that each request gets a full block of BLOCK_SIZE stereo frames.
  out.resize(out.size() + 2 * (BLOCK_SIZE - frames), 0.0f);
  position_ += advance;
}

// ---- Listeners ----

const platform::Listener& SoundTrack::endListener() {
  if (!endListener_)
    endListener_ = platform::makeListener([weak = weak_from_this()](platform::Event&) {
      if (auto track = weak.lock()) track->soundHandler();
    });
  return endListener_;
}

const platform::Listener& SoundTrack::sampleListener() {
  if (!sampleListener_)
    sampleListener_ = platform::makeListenerFor<platform::SampleDataEvent>(
        [weak = weak_from_this()](platform::SampleDataEvent& request) {
          if (auto track = weak.lock()) track->sampleData(request);
        });
  return sampleListener_;
}

}  // namespace odelia

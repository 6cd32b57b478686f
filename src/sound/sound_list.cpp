/*
 * Keeps names and tracks in two parallel vectors, next to two flags that the tracks themselves
 * consult before they start. Turning music on therefore means setting the flag and then looping
 * each music track, while turning effects on only lets later plays through.
 */
#include "sound/sound_list.h"

#include <algorithm>

#include "platform/context.h"
#include "platform/display/movie_clip.h"
#include "platform/events/event.h"
#include "sound/sound_track.h"

namespace odelia {

namespace {

// The clip a click came from, if any.
platform::MovieClip* clickedClip(const platform::Event* click) {
  if (!click) return nullptr;
  // currentTarget is the object whose listener is running, which can be a parent of the target
  // that was hit, so it is preferred.
  platform::EventDispatcher* from = click->currentTarget() ? click->currentTarget() : click->target();
  return dynamic_cast<platform::MovieClip*>(from);
}

}  // namespace

SoundList& SoundList::singleton() { return platform::Context::current().service<SoundList>(); }

std::shared_ptr<SoundTrack> SoundList::addSound(std::shared_ptr<platform::Sound> sound, const std::string& name,
                                                bool type, double volume) {
  auto found = std::find(instanceVector.begin(), instanceVector.end(), name);
  std::shared_ptr<SoundTrack> track;
  if (found == instanceVector.end()) {
    // The track keeps a plain pointer to this registry for its switches and master volumes, so the
    // registry must outlive the track's use.
    track = std::make_shared<SoundTrack>(std::move(sound), type, SoundTrack::CompleteCallback{}, this);
    instanceVector.push_back(name);
    soundVector.push_back(track);
  } else {
    track = soundVector[static_cast<size_t>(found - instanceVector.begin())];
  }
  // On a track registered without a sound this only writes a trace line, and its volume stays at
  // 1.
  track->setVolume(volume);
  return track;
}

std::shared_ptr<SoundTrack> SoundList::getSound(const std::string& name) const {
  auto found = std::find(instanceVector.begin(), instanceVector.end(), name);
  // Callers can use the result without a null test: a track without a sound never passes its gate,
  // so play() on it does nothing.
  if (found == instanceVector.end()) return std::make_shared<SoundTrack>();
  return soundVector[static_cast<size_t>(found - instanceVector.begin())];
}

template <class Action>
void SoundList::forEachTrackOfKind(bool music, Action action) const {
  for (const auto& track : soundVector)
    if (track->type() == music) action(*track);
}

void SoundList::stopMusic(bool pause) {
  isMusicPlaying = false;
  forEachTrackOfKind(true, [pause](SoundTrack& track) { pause ? track.pause() : track.stop(); });
}

void SoundList::playMusic(bool resume) {
  // Without this return, a second call would start another channel for each music track over the
  // running one, as SoundTrack::start() does not stop the old channel.
  if (isMusicPlaying) return;
  // Must be set before the loop() calls, which do nothing while the flag is false.
  isMusicPlaying = true;
  forEachTrackOfKind(true, [resume](SoundTrack& track) { track.loop(0, resume); });
}

void SoundList::stopSounds() {
  isSoundPlaying = false;
  forEachTrackOfKind(false, [](SoundTrack& track) { track.stop(); });
}

void SoundList::playSounds() { isSoundPlaying = true; }

void SoundList::changeMusicStatus(const platform::Event*) {
  if (isMusicPlaying)
    stopMusic(true);
  else
    playMusic(true);
}

void SoundList::changeSoundsStatus(const platform::Event* click) {
  platform::MovieClip* clip = clickedClip(click);
  if (isSoundPlaying) {
    if (clip) clip->gotoAndStop(2);
    stopSounds();
  } else {
    if (clip) clip->gotoAndStop(1);
    playSounds();
  }
}

void SoundList::handleGlobalChange(const platform::Event* click) {
  if (platform::MovieClip* button = clickedClip(click)) {
    // The button's frame decides, not the flags, so both switches end up equal even if they
    // differed before.
    if (button->currentFrame() == 1) {
      stopMusic();
      stopSounds();
    } else {
      playMusic();
      playSounds();
    }
    return;
  }
  changeMusicStatus();
  changeSoundsStatus();
}

void SoundList::mouseOver(const platform::Event*) {
  auto track = getSound(overSound);
  // The test keeps quick repeated roll-overs from piling up overlapping playbacks.
  if (!track->isPlaying) track->play();
}

}  // namespace odelia

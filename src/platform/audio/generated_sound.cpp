/*
 * Starts playback by passing on a shared pointer to this object, so one must already own it.
 */
#include "platform/audio/generated_sound.h"

#include "platform/audio/audio_system.h"

namespace platform {

std::shared_ptr<SoundChannel> GeneratedSound::play() {
  return AudioSystem::instance().startStream(std::static_pointer_cast<GeneratedSound>(shared_from_this()));
}

}  // namespace platform

#pragma once
// A sound whose frames the game writes: while it plays, it dispatches SampleDataEvent requests on
// the game thread at each tick, as long as less than AHEAD_FRAMES frames are waiting to be heard.
// A listener appends stereo float frames (at most MAX_REQUEST_FRAMES) to the event's data; a
// request answered with nothing ends the sound once what was written has played.

#include <cstddef>
#include <memory>

#include "platform/events/event_dispatcher.h"

namespace platform {

class SoundChannel;

class GeneratedSound : public EventDispatcher {
 public:
  static constexpr size_t AHEAD_FRAMES = 8192;
  static constexpr size_t MAX_REQUEST_FRAMES = 8192;

  // Owned by a shared_ptr, like every dispatcher.
  std::shared_ptr<SoundChannel> play();
};

}  // namespace platform

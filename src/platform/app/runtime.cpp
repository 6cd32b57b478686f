#include "platform/app/runtime.h"

#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/display/movie_clip.h"
#include "platform/net/http_session.h"
#include "platform/tween/tween.h"

namespace platform {

namespace {

// Adds the clips of the subtree, parents before children, as the tree stands now. Gathering
// changes nothing, so the children are walked as they are, without copies of their lists.
void gatherClips(DisplayObjectContainer& container, std::vector<std::shared_ptr<MovieClip>>& clips) {
  if (auto* clip = dynamic_cast<MovieClip*>(&container)) clips.push_back(std::static_pointer_cast<MovieClip>(clip->self()));
  for (const DisplayObjectPtr& child : container.children())
    if (DisplayObjectContainer* inner = child->asContainer()) gatherClips(*inner, clips);
}

void broadcast(const char* type) {
  Event event(type);
  EventDispatcher::broadcast(event);
}

}  // namespace

Runtime::Runtime() : stage_(std::make_shared<Stage>()), input_(stage_) {}

void Runtime::tick() {
  input_.dispatchQueued();
  // Finished downloads reach the game with the input, once a tick.
  net::HttpSession::instance().poll();
  forEachClipOnStage(&MovieClip::advancePlayhead);
  Tween::advanceClock(TICK_SECONDS);
  broadcast(Event::ENTER_FRAME);
  forEachClipOnStage(&MovieClip::constructPendingChildren);
  broadcast(Event::FRAME_CONSTRUCTED);
  forEachClipOnStage(&MovieClip::runPendingFrameScript);
  broadcast(Event::EXIT_FRAME);
  if (stage_->takeInvalidation()) broadcast(Event::RENDER);
  // Sound ends and sample-data requests reach the game here; a null device mixes one tick.
  AudioSystem::instance().tick();
  ++ticks_;
}

void Runtime::forEachClipOnStage(void (MovieClip::*step)()) {
  clips_.clear();
  gatherClips(*stage_, clips_);
  for (const auto& clip : clips_)
    if (clip->stage()) (clip.get()->*step)();
  clips_.clear();  // removed clips are let go now, not a pass later
}

}  // namespace platform

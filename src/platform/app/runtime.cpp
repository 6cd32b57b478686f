#include "platform/app/runtime.h"

#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/display/movie_clip.h"
#include "platform/net/http_session.h"
#include "platform/tween/tween.h"

namespace platform {

namespace {

// The clips on the stage, parents before children, as the tree stands now.
std::vector<std::shared_ptr<MovieClip>> clipsOnStage(Stage& stage) {
  std::vector<std::shared_ptr<MovieClip>> clips;
  stage.forEachDescendant([&](DisplayObject& o) {
    if (auto* clip = dynamic_cast<MovieClip*>(&o)) clips.push_back(std::static_pointer_cast<MovieClip>(clip->self()));
  });
  return clips;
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
  for (const auto& clip : clipsOnStage(*stage_))
    if (clip->stage()) clip->advancePlayhead();
  Tween::advanceClock(TICK_SECONDS);
  broadcast(Event::ENTER_FRAME);
  for (const auto& clip : clipsOnStage(*stage_))
    if (clip->stage()) clip->constructPendingChildren();
  broadcast(Event::FRAME_CONSTRUCTED);
  for (const auto& clip : clipsOnStage(*stage_))
    if (clip->stage()) clip->runPendingFrameScript();
  broadcast(Event::EXIT_FRAME);
  if (stage_->takeInvalidation()) broadcast(Event::RENDER);
  // Sound ends and sample-data requests reach the game here; a null device mixes one tick.
  AudioSystem::instance().tick();
  ++ticks_;
}

}  // namespace platform

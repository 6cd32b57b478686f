#pragma once
// The frame loop: one tick of the display list's lifecycle, in a fixed order.
//   1. queued input is dispatched, and network transfers are polled;
//   2. playheads of clips on the stage advance, removing children absent on the new frame;
//   3. the tween clock advances by exactly one tick;
//   4. enter frame is broadcast;
//   5. children new on the frame are built and announced; frame constructed is broadcast;
//   6. frame scripts run, parents before children; exit frame is broadcast;
//   7. render is broadcast if the stage was invalidated; sound notices are dispatched. Drawing is
//      the front end's business.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/input_router.h"
#include "platform/display/stage.h"

namespace platform {

class MovieClip;

class Runtime {
 public:
  static constexpr double TICK_SECONDS = 1.0 / Stage::FRAME_RATE;

  Runtime();
  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  InputRouter& input() { return input_; }

  void tick();
  uint64_t ticks() const { return ticks_; }

 private:
  std::shared_ptr<Stage> stage_;
  InputRouter input_;
  // Runs `step` on each clip on the stage as the tree stands before the pass, parents first,
  // skipping those an earlier step took off the stage.
  void forEachClipOnStage(void (MovieClip::*step)());

  uint64_t ticks_ = 0;
  std::vector<std::shared_ptr<MovieClip>> clips_;  // the pass under way; kept for its capacity
};

}  // namespace platform

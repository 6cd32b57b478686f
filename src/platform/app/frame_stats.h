#pragma once
// How a windowed run's frames came: how long after launch the first one showed, each gap between
// two shown frames and each wait from a button or key to the frame answering it that a player
// would notice (traced as they happen), the longest of each and the tick it ended on, and what a
// frame's work cost (its ticks, composing it, presenting it) with the present's own share. Times
// are seconds on one monotonic clock, given by the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FrameStats {
 public:
  // A wait for a frame (after the one before, or after a press) longer than this is one a player
  // notices.
  static constexpr double LONG_WAIT_SECONDS = 0.1;

  // `launchedAt`: when the process started, on the caller's clock.
  explicit FrameStats(double launchedAt) : launchedAt_(launchedAt) {}

  // When a frame's work began and ended: its ticks (none for a frame redrawn for the window's
  // sake), composing the stage, presenting the picture.
  struct FrameTimes {
    double ticksStart = 0;
    double composeStart = 0;
    double presentStart = 0;
    double presentedAt = 0;
  };
  // A frame was presented, showing the stage after `tick` ticks.
  void presented(const FrameTimes& times, uint64_t tick);
  // No frame is due for a while (the window is hidden): the time until the next one is no stall.
  void pause() { lastPresentedAt_.reset(); }
  // A button, finger or key went down or up at `at`, after `tick` ticks: the first frame after a
  // later tick answers it.
  void inputCame(double at, uint64_t tick) {
    if (!input_) input_ = {at, tick};
  }

  // Seconds from launch to the first frame the game drew, after its first tick (a redraw of the
  // window before that shows a stage on which nothing has played yet); none before it.
  std::optional<double> firstFrameSeconds() const { return firstFrameSeconds_; }
  // A wait for a frame: how long, and the tick of the frame that ended it.
  struct Wait {
    double seconds = 0;
    uint64_t endTick = 0;
  };
  const Wait& longestGap() const { return longestGap_; }
  // The longest wait from input to the frame answering it.
  const Wait& slowestAnswer() const { return slowestAnswer_; }
  size_t frames() const { return frames_.size(); }
  // The work of every frame so far, and the share of it spent presenting.
  struct Totals {
    double workSeconds = 0;
    double presentSeconds = 0;
  };
  Totals totals() const;
  // The one line that sums up the run (empty before a frame); `droppedSeconds`: the time the pacer let go.
  std::string summary(double droppedSeconds) const;

 private:
  // Single precision: a long run keeps every frame's figures, in no more room than one double.
  struct Frame {
    float workSeconds;
    float presentSeconds;
  };
  struct Input {
    double at;
    uint64_t tick;
  };

  double launchedAt_;
  std::optional<double> firstFrameSeconds_;
  std::optional<double> lastPresentedAt_;
  std::optional<Input> input_;
  Wait longestGap_;
  Wait slowestAnswer_;
  std::vector<Frame> frames_;
};

}  // namespace platform

#pragma once
// Fixed-step pacing: how many ticks are due after real time has passed. When the machine falls
// behind it catches up a bounded number of ticks and then lets the rest of the time go, so a
// slow moment never snowballs.

#include <algorithm>
#include <cstdint>

namespace platform {

class FramePacer {
 public:
  static constexpr int MAX_CATCH_UP = 4;

  explicit FramePacer(double tickSeconds) : tick_(tickSeconds) {}

  // Adds the real time passed since the last call; returns the ticks to run now.
  int ticksDue(double elapsedSeconds) {
    owed_ += std::max(0.0, elapsedSeconds);
    int due = static_cast<int>(owed_ / tick_);
    if (due > MAX_CATCH_UP) {
      droppedSeconds_ += (due - MAX_CATCH_UP) * tick_;
      due = MAX_CATCH_UP;
      owed_ = 0;  // what is beyond the catch-up is dropped
      return due;
    }
    owed_ -= due * tick_;
    return due;
  }
  // Seconds until the next tick is due.
  double untilNextTick() const { return std::max(0.0, tick_ - owed_); }
  double droppedSeconds() const { return droppedSeconds_; }

 private:
  double tick_;
  double owed_ = 0;
  double droppedSeconds_ = 0;
};

}  // namespace platform

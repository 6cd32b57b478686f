/*
 * Turns the timestamps of each presented frame into running records: work and present times, the
 * first frame after launch, the longest gap and the slowest answer to input. Long waits are traced
 * as they happen, while the summary sorts and totals the stored frames on request. A pending input
 * stays open across calls until a frame with a later tick answers it.
 */
#include "platform/app/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/trace.h"

namespace platform {

namespace {

std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
  return text;
}

std::string waitText(const FrameStats::Wait& wait) {
  return milliseconds(wait.seconds) + ", ending on tick " + std::to_string(wait.endTick);
}

// The median and the 99th percentile of one figure of the frames, as text.
template <class Frames, class Figure>
std::string medianAndP99(const Frames& frames, Figure figure) {
  std::vector<double> sorted;
  sorted.reserve(frames.size());
  for (const auto& frame : frames) sorted.push_back(figure(frame));
  std::sort(sorted.begin(), sorted.end());
  // The index is truncated and clamped to the last element: with 4 frames the median is index 2,
  // the upper middle, and p99 is index 3. Frames must not be empty, which summary() ensures by
  // returning early.
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
  return "median " + milliseconds(at(0.5)) + ", p99 " + milliseconds(at(0.99));
}

}  // namespace

void FrameStats::presented(const FrameTimes& times, uint64_t tick) {
  // Work runs from the start of the ticks to the end of presenting, so it already includes the
  // present time.
  frames_.push_back({float(times.presentedAt - times.ticksStart), float(times.presentedAt - times.presentStart)});
  // A picture drawn before any tick has run does not count as the first frame.
  if (!firstFrameSeconds_ && tick > 0) {
    firstFrameSeconds_ = times.presentedAt - launchedAt_;
    Trace::write("first frame: " + milliseconds(*firstFrameSeconds_) + " after launch, on tick " + std::to_string(tick));
  }
  if (lastPresentedAt_) {
    const Wait gap{times.presentedAt - *lastPresentedAt_, tick};
    if (gap.seconds > LONG_WAIT_SECONDS)
      Trace::write("frame gap: " + waitText(gap) + " (its ticks " + milliseconds(times.composeStart - times.ticksStart) +
                   ", composing " + milliseconds(times.presentStart - times.composeStart) + ", presenting " +
                   milliseconds(times.presentedAt - times.presentStart) + ")");
    if (gap.seconds > longestGap_.seconds) longestGap_ = gap;
  }
  // A redraw without a new tick cannot show the input's effect: input at tick 10 stays pending
  // through another frame on tick 10 and is answered by one on tick 11.
  if (input_ && tick > input_->tick) {
    const Wait answer{times.presentedAt - input_->at, tick};
    if (answer.seconds > LONG_WAIT_SECONDS) Trace::write("slow answer to input: " + waitText(answer));
    if (answer.seconds > slowestAnswer_.seconds) slowestAnswer_ = answer;
    input_.reset();
  }
  lastPresentedAt_ = times.presentedAt;
}

FrameStats::Totals FrameStats::totals() const {
  Totals totals;
  for (const Frame& frame : frames_) {
    totals.workSeconds += frame.workSeconds;
    totals.presentSeconds += frame.presentSeconds;
  }
  return totals;
}

std::string FrameStats::summary(double droppedSeconds) const {
  if (frames_.empty()) return "";
  const Totals all = totals();
  char share[16];
  // Presenting 2 ms out of 8 ms of work gives 25%; zero total work prints 0% instead of dividing
  // by zero.
  std::snprintf(share, sizeof share, "%.0f%%", all.workSeconds > 0 ? 100 * all.presentSeconds / all.workSeconds : 0.0);
  return "windowed run: " + std::to_string(frames_.size()) + " frames; work per frame: " +
         medianAndP99(frames_, std::mem_fn(&Frame::workSeconds)) + "; present: " +
         medianAndP99(frames_, std::mem_fn(&Frame::presentSeconds)) + ", " + share + " of the work; dropped " +
         std::to_string(droppedSeconds) + " s; first frame " + milliseconds(firstFrameSeconds_.value_or(0)) +
         " after launch; longest gap " + waitText(longestGap_) + "; slowest answer to input " +
         waitText(slowestAnswer_);
}

}  // namespace platform

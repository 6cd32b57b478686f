#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/frame_stats.h"
#include "platform/trace.h"

using namespace platform;

namespace {

// Frames of 10 ms work, 2 ms of it presenting, the last presented at `at`.
FrameStats::FrameTimes frameAt(double at) { return {at - 0.010, at - 0.006, at - 0.002, at}; }

}  // namespace

TEST(FrameStats, TracesTheFirstFrameEachStallAndEachSlowAnswerAsTheyComeAndSumsUpWithTheLongest) {
  std::vector<std::string> lines;
  Trace::setSink([&](const std::string& line) { lines.push_back(line); });
  FrameStats stats(10.0);
  EXPECT_EQ(stats.summary(0), "");
  stats.presented(frameAt(10.20), 0);  // the window redrawn before the first tick
  stats.presented(frameAt(10.25), 1);
  stats.presented(frameAt(10.30), 2);
  stats.presented(frameAt(10.45), 3);  // a stall of 150 ms
  stats.inputCame(10.46, 3);
  stats.inputCame(10.47, 3);  // the wait counts from the first input not yet answered
  stats.presented(frameAt(10.48), 4);
  stats.inputCame(10.485, 4);
  stats.presented(frameAt(10.49), 4);  // redrawn for the window: no tick has seen the input yet
  stats.presented(frameAt(10.60), 6);  // 110 ms, and 115 ms after the input
  stats.presented(frameAt(10.64), 7);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "first frame: 250.00 ms after launch, on tick 1",
                       "frame gap: 150.00 ms, ending on tick 3 (its ticks 4.00 ms, composing 4.00 ms, presenting 2.00 ms)",
                       "frame gap: 110.00 ms, ending on tick 6 (its ticks 4.00 ms, composing 4.00 ms, presenting 2.00 ms)",
                       "slow answer to input: 115.00 ms, ending on tick 6",
                   }));
  EXPECT_NEAR(*stats.firstFrameSeconds(), 0.25, 1e-9);
  EXPECT_NEAR(stats.longestGap().seconds, 0.15, 1e-9);
  EXPECT_EQ(stats.longestGap().endTick, 3u);
  EXPECT_NEAR(stats.slowestAnswer().seconds, 0.115, 1e-9);
  EXPECT_EQ(stats.slowestAnswer().endTick, 6u);
  EXPECT_EQ(stats.summary(0.5),
            "windowed run: 8 frames; work per frame: median 10.00 ms, p99 10.00 ms; present: median 2.00 ms, p99 "
            "2.00 ms, 20% of the work; dropped 0.500000 s; first frame 250.00 ms after launch; longest gap 150.00 ms, "
            "ending on tick 3; slowest answer to input 115.00 ms, ending on tick 6");
}

TEST(FrameStats, TimeWhileNoFrameIsDueIsNoStall) {
  std::vector<std::string> lines;
  Trace::setSink([&](const std::string& line) { lines.push_back(line); });
  FrameStats stats(0.0);
  stats.presented(frameAt(0.1), 1);
  stats.pause();  // hidden for five seconds
  stats.presented(frameAt(5.1), 2);
  stats.presented(frameAt(5.13), 3);
  EXPECT_EQ(lines, std::vector<std::string>{"first frame: 100.00 ms after launch, on tick 1"});
  EXPECT_NEAR(stats.longestGap().seconds, 0.03, 1e-9);
  EXPECT_EQ(stats.longestGap().endTick, 3u);
}

/*
 * Checks the arithmetic that turns elapsed seconds into whole ticks, with the remainder carried
 * over between calls, and the mapping between window pixels and stage units. The pacer's steps
 * build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/app/frame_pacer.h"
#include "platform/app/letterbox.h"

using namespace platform;

TEST(FramePacer, RunsTicksAsRealTimePassesAndDropsTimeBeyondTheCatchUp) {
  FramePacer pacer(0.1);
  EXPECT_EQ(pacer.ticksDue(0.05), 0);
  EXPECT_NEAR(pacer.untilNextTick(), 0.05, 1e-12);
  EXPECT_EQ(pacer.ticksDue(0.06), 1);  // 0.11 owed: one tick, 0.01 carried
  EXPECT_EQ(pacer.ticksDue(0.19), 2);
  EXPECT_EQ(pacer.ticksDue(5.0), FramePacer::MAX_CATCH_UP);  // a stall: catch up a little, drop the rest
  EXPECT_GT(pacer.droppedSeconds(), 4.0);
  EXPECT_EQ(pacer.ticksDue(0.1), 1);  // and on at the normal pace
  EXPECT_EQ(pacer.ticksDue(-1), 0);
}

TEST(Letterbox, CentresTheStageAtTheLargestScaleThatFits) {
  struct Case {
    int width, height;
    double scale, offsetX, offsetY;
  };
  // The smaller of width/800 and height/600 wins and the spare room is halved: 1280x720 gives
  // min(1.6, 1.2) = 1.2, the stage is 960 pixels wide, and (1280 - 960) / 2 = 160.
  for (Case c : {Case{800, 600, 1, 0, 0}, Case{1280, 720, 1.2, 160, 0}, Case{1600, 1600, 2, 0, 200},
                 Case{2560, 1600, 8.0 / 3, 213.333333333, 0}}) {
    Letterbox box = Letterbox::fit(c.width, c.height);
    EXPECT_NEAR(box.scale, c.scale, 1e-6) << c.width << "x" << c.height;
    EXPECT_NEAR(box.offsetX, c.offsetX, 1e-6) << c.width << "x" << c.height;
    EXPECT_NEAR(box.offsetY, c.offsetY, 1e-6) << c.width << "x" << c.height;
    Point back = box.toStage(box.toPixels({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-9);
    EXPECT_NEAR(back.y, 456, 1e-9);
  }
}

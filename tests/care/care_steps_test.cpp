// The step sequence of the care games: the step table read from the column buttons, the columns
// sliding as the steps pass, the offers of the tools, hints and instructions, leaving and the end.

#include <gtest/gtest.h>

#include "care/care_test_support.h"

using namespace care_test;
using odelia::CareScreen;

namespace {

class CareStepsTest : public CareTest {};

TEST_F(CareStepsTest, SmokeOneMoveTool) {
  auto care = start({.left = {"col1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  ASSERT_TRUE(care);
  EXPECT_EQ(care->stepsLeft(1), 1);
  pressTool("moveButton1_1");
  EXPECT_EQ(care->stepsLeft(1), 0);
  const int moves = rubUntil(1, [&] { return care->currentButton() > 1; });
  EXPECT_EQ(moves, 60);
  seconds(1.1);
  EXPECT_EQ(label(), "HiddenObjects2");
}

}  // namespace

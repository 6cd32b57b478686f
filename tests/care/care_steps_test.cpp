// The step sequence of the care games: the step table read from the column buttons, the columns
// sliding as the steps pass, the offers of the tools, hints and instructions, leaving and the end.

#include <gtest/gtest.h>

#include "care/care_test_support.h"

using namespace care_test;
using odelia::CareScreen;

namespace {

// Each test describes a small screen, starts it, and drives it with presses, rubs and time. In a
// name such as "l1_2" the first digit is the step and the second the tool within it.
class CareStepsTest : public CareTest {
 protected:
  // Uses up the move tool in use on a body frame of one zone.
  void fillOneZone() {
    // A tool must have been pressed before, since toolInUse() is read at once. The rubbing goes
    // two moves at a time and gives up after 2000, so a tool that never ends shows in the caller's
    // next expectation.
    rubUntil(1, [&] { return !screen()->toolInUse()->inUse(); });
  }
  // The position is relative to the column, not to the stage, so it can be compared with points of
  // the column's path.
  platform::Point positionOf(const std::string& columnTag, const std::string& button) {
    auto column = platform::childAs<platform::DisplayObjectContainer>(steps(), columnTag);
    auto child = column->getChildByName(button);
    return {child->x(), child->y()};
  }
};

TEST_F(CareStepsTest, AnEmptyRightColumnStillArrivesButNeverSlides) {
  auto care = start(
      {.left = {"l1_1", "l2_1"}, .tools = {"moveButton1_1", "moveButton2_1"}, .frames = {{.zones = 1}, {.zones = 1}}});
  EXPECT_FALSE(care->rightEnabled());
  EXPECT_EQ(care->stepsLeft(1), 1);
  EXPECT_EQ(care->stepsLeft(2), 1);
  // Long enough for both columns to arrive, also the empty one.
  seconds(0.6);
  EXPECT_DOUBLE_EQ(care->leftPath().position().y, CareScreen::COLUMN_START_OFFSET);
  EXPECT_DOUBLE_EQ(care->rightPath().position().y, CareScreen::COLUMN_START_OFFSET);
  pressTool("moveButton1_1");
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 2);
  seconds(1.1);
  // The end of step 1 slides the left column by one distance; the right one, with no buttons,
  // rests where it arrived.
  EXPECT_DOUBLE_EQ(care->leftPath().position().y, 80 + CareScreen::LEFT_DISTANCE);
  EXPECT_DOUBLE_EQ(care->rightPath().position().y, CareScreen::COLUMN_START_OFFSET);
}

TEST_F(CareStepsTest, ASingleColumnButtonSitsNearTheStartOfItsPath) {
  auto care = start({.left = {"l1_1"}, .right = {"r1_2"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  seconds(0.6);
  // The expected place is taken from the path itself, at the progress meant for a column's first
  // button, so the test holds if the path changes shape.
  const auto leftAt = care->leftPath().pointAt(CareScreen::LEFT_FIRST_PROGRESS);
  const auto rightAt = care->rightPath().pointAt(CareScreen::RIGHT_FIRST_PROGRESS);
  EXPECT_NEAR(positionOf(CareScreen::LEFT_COLUMN_TAG, "l1_1").y, leftAt.y, 1e-9);
  EXPECT_NEAR(positionOf(CareScreen::LEFT_COLUMN_TAG, "l1_1").x, leftAt.x, 1e-9);
  EXPECT_NEAR(positionOf(CareScreen::RIGHT_COLUMN_TAG, "r1_2").y, rightAt.y, 1e-9);
  EXPECT_NEAR(positionOf(CareScreen::RIGHT_COLUMN_TAG, "r1_2").x, rightAt.x, 1e-9);
}

TEST_F(CareStepsTest, AStepSpreadOverBothColumnsEndsAfterEveryOneOfItsTools) {
  auto care = start({.left = {"l1_1", "l2_1"},
                     .right = {"r1_2"},
                     .tools = {"moveButton1_1", "moveButton1_2", "moveButton2_1"},
                     .frames = {{.zones = 1}, {.zones = 1}}});
  // The count joins both columns: l1_1 on the left and r1_2 on the right make two.
  EXPECT_EQ(care->stepsLeft(1), 2);
  EXPECT_TRUE(shown("hint1"));
  // The second tool stays disabled until the first is used up, although both belong to the current
  // step.
  EXPECT_FALSE(toolButton("moveButton1_2")->enabled());
  pressTool("moveButton1_1");
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 1) << "one tool of the step is still to come";
  EXPECT_EQ(care->currentActiveButton(), 2);
  EXPECT_TRUE(shown("hint5"));
  EXPECT_TRUE(toolButton("moveButton1_2")->enabled());
  pressTool("moveButton1_2");
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 2);
  EXPECT_EQ(care->currentActiveButton(), 1);
  // Both columns slide once, when the step ends and not after each of its tools.
  EXPECT_DOUBLE_EQ(care->yCoord(), 80 + CareScreen::LEFT_DISTANCE);
  EXPECT_DOUBLE_EQ(care->yCoord2(), 80 + CareScreen::RIGHT_DISTANCE) << "the right column's last button names step 1";
  EXPECT_TRUE(toolButton("moveButton2_1")->enabled());
}

TEST_F(CareStepsTest, AStepWithNoToolsIsPassedAtOnce) {
  auto care = start({.left = {"l1_1", "l3_1"},
                     .tools = {"moveButton1_1", "moveButton3_1"},
                     .frames = {{.zones = 1}, {.zones = 2}, {.zones = 1}}});
  pressTool("moveButton1_1");
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 3);
  EXPECT_EQ(body().currentFrame(), 3);
  // Step 2's frame has two zones and step 3's has one, so a 1 here shows that the zones were
  // counted again on the frame of the step arrived at.
  EXPECT_EQ(care->maxZoneNumber(), 1);
  // Passing the empty step slides the column too: 1 to 2 and 2 to 3 make two distances.
  EXPECT_DOUBLE_EQ(care->yCoord(), 80 + 2 * CareScreen::LEFT_DISTANCE) << "the left column slides once a step";
  EXPECT_TRUE(toolButton("moveButton3_1")->enabled());
  EXPECT_TRUE(shown("hint3"));
}

TEST_F(CareStepsTest, TheEndComesOneSecondAfterStepSevenEvenWithToolsOfStepsEightAndNineLeft) {
  std::vector<BodyFrame> frames(9, BodyFrame{.zones = 1});
  auto care = start({.left = {"l1_1", "l8_1", "l9_1"},
                     .tools = {"moveButton1_1", "moveButton8_1", "moveButton9_1"},
                     .frames = frames});
  EXPECT_EQ(care->stepsLeft(9), 1);
  pressTool("moveButton1_1");
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 8) << "the empty steps 2 to 7 are passed";
  EXPECT_TRUE(toolButton("moveButton8_1")->enabled()) << "step 8's tool is still offered in the last second";
  // 0.9 and then 0.2 seconds bracket the one second: at 0.9 the screen still stands, at 1.1 it has
  // gone.
  seconds(0.9);
  EXPECT_EQ(label(), "Facial");
  seconds(0.2);
  EXPECT_EQ(label(), "HiddenObjects2");
  EXPECT_EQ(LoggedTransition::asked, std::vector<std::string>{"HiddenObjects2"});
}

TEST_F(CareStepsTest, AfterTheLastToolTheBodyRunsOnToTheEnd) {
  auto care = start({.left = {"l1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  pressTool("moveButton1_1");
  fillOneZone();
  // Steps 2 to 9 have no tools, so they are passed in one go and the count comes to rest at 10.
  EXPECT_EQ(care->currentButton(), 10);
  EXPECT_EQ(body().currentFrame(), 10);
  // Step 10 with tool number 1 gives 10 + 1 = 11 on this screen.
  EXPECT_EQ(platform::childAs<platform::MovieClip>(*care, CareScreen::TEXT_TAG)->currentFrame(), 11);
  for (const char* hint : {"hint", "hint1", "hint5", "hintMove", "hint_1"}) EXPECT_FALSE(shown(hint)) << hint;
  EXPECT_FALSE(cursorShown());
  seconds(1.1);
  EXPECT_EQ(label(), "HiddenObjects2");
}

// Leaving early, by the skip button or the cheat word, with a tool in use; then nothing more,
// also when the end of the last tool was already due.
TEST_F(CareStepsTest, LeavingEarlyWithAToolInUseSwitchesTheCursorOffAndGoesOnAtOnce) {
  for (const bool byCheatWord : {false, true}) {
    SCOPED_TRACE(byCheatWord ? "cheat word" : "skip button");
    // Each pass sets up and tears down for itself, so the second starts with a new stage and an
    // empty list of asked tags.
    SetUp();
    auto care =
        start({.screenClass = "Haircial", .left = {"l1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 2}}});
    pressTool("moveButton1_1");
    // Five moves leave the tool unfinished, so the screen is left with the cursor still on, as the
    // next assertion makes sure.
    rub(1, 5);
    ASSERT_TRUE(cursorShown());
    if (byCheatWord) {
      // Each letter gets a tick while down and another after its release, since the keys are
      // looked at once a tick.
      for (char letter : std::string("wisp")) {
        keyDown(letter);
        ticks();
        keyUp(letter);
        ticks();
      }
    } else {
      click(*care->getChildByName(CareScreen::SKIP_BUTTON));
    }
    EXPECT_EQ(label(), "Makeover");
    EXPECT_TRUE(runtime.stage().systemPointerVisible());
    // The test's own pointer keeps the screen alive after the game has moved on, so its cursor can
    // still be read.
    EXPECT_FALSE(care->cursor().visible());
    // Waits past the one second of a normal end, so a second request would show in the list.
    seconds(1.5);
    EXPECT_EQ(LoggedTransition::asked, std::vector<std::string>{"Makeover"});
    TearDown();
  }
}

TEST_F(CareStepsTest, LeavingEarlyInTheLastSecondLeavesOnce) {
  auto care = start({.left = {"l1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  pressTool("moveButton1_1");
  fillOneZone();
  // Half of the last second has gone, so the normal end is still waiting when the skip button is
  // clicked.
  seconds(0.5);
  click(*care->getChildByName(CareScreen::SKIP_BUTTON));
  EXPECT_EQ(label(), "HiddenObjects2");
  seconds(1);
  EXPECT_EQ(LoggedTransition::asked, std::vector<std::string>{"HiddenObjects2"})
      << "the end that was due is dropped with the screen";
}

TEST_F(CareStepsTest, TheCheatWordCountsOnlyTheNextLetterOncePerTick) {
  auto care = start({.left = {"l1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  // Both letters go down before the first tick; that tick takes the w alone and the next one the
  // i.
  keyDown('w');
  keyDown('i');
  ticks();
  EXPECT_EQ(care->cheatIndex(), 1) << "one letter a tick";
  ticks();
  EXPECT_EQ(care->cheatIndex(), 2) << "a held letter counts when its turn comes";
  keyUp('w');
  keyUp('i');
  keyDown('p');
  // The word waits for an s now, so the held p does nothing, however many ticks pass.
  ticks(3);
  EXPECT_EQ(care->cheatIndex(), 2) << "a letter out of order neither counts nor resets";
  keyDown('s');
  ticks();
  EXPECT_EQ(care->cheatIndex(), 3);
  ticks();
  EXPECT_EQ(care->cheatIndex(), 4) << "the p held all along";
  EXPECT_EQ(label(), "HiddenObjects2");
}

// The instruction and hint of each offer, on both screens, walking five steps of two tools each.
TEST_F(CareStepsTest, EachOfferShowsItsInstructionFrameAndHint) {
  struct Case {
    const char* screen;
    std::vector<int> frames;  // step 1 tool 1, step 1 tool 2, step 2 tool 1, ...
    const char* laterHint;
  };
  // The two lists part at step 4: its first tool shows frame 4 + 1 = 5 on Facial and 6 on
  // Haircial, which adds one more from there on.
  for (const Case& c : {Case{"Facial", {1, 2, 2, 3, 4, 5, 5, 6, 6, 7}, "hint5"},
                        Case{"Haircial", {1, 2, 2, 3, 4, 5, 6, 7, 7, 8}, "hint7"}}) {
    SCOPED_TRACE(c.screen);
    SetUp();
    CareArt art{.screenClass = c.screen};
    for (int step = 1; step <= 5; ++step) {
      for (int tool = 1; tool <= 2; ++tool) {
        const std::string suffix = std::to_string(step) + "_" + std::to_string(tool);
        art.left.push_back("l" + suffix);
        // Animation tools finish by themselves after the press, so the walk needs no rubbing. Each
        // needs the clip "animation" plus its step number on the body's frame.
        art.tools.push_back("animClickButton" + suffix);
      }
      art.frames.push_back({.zones = 1, .extras = {"animation" + std::to_string(step)}});
    }
    auto care = start(art);
    auto text = platform::childAs<platform::MovieClip>(*care, CareScreen::TEXT_TAG);
    for (size_t offer = 0; offer < c.frames.size(); ++offer) {
      // Two offers make a step: offer 5 gives 5 / 2 + 1 = 3 and 5 % 2 + 1 = 2, so step 3 tool 2,
      // whose frame is 5 on both screens.
      const int step = int(offer) / 2 + 1, tool = int(offer) % 2 + 1;
      ASSERT_EQ(care->currentButton(), step);
      EXPECT_EQ(text->currentFrame(), c.frames[offer]) << "step " << step << " tool " << tool;
      EXPECT_TRUE(shown(tool == 1 ? "hint" + std::to_string(step) : c.laterHint)) << "step " << step;
      pressTool("animClickButton" + std::to_string(step) + "_" + std::to_string(tool));
      // One tick more than the animation has frames, so that it has run out and the next tool is
      // on offer.
      ticks(CareTest::ANIMATION_FRAMES + 1);
    }
    TearDown();
  }
}

TEST_F(CareStepsTest, ColumnButtonsOfLaterToolsAreDisabledAndOnTheHairCareGreyed) {
  for (const char* screenClass : {"Facial", "Haircial"}) {
    SCOPED_TRACE(screenClass);
    SetUp();
    start({.screenClass = screenClass,
           .left = {"l1_1", "l1_2"},
           .tools = {"moveButton1_1", "moveButton1_2"},
           .frames = {{.zones = 1}}});
    auto column = platform::childAs<platform::DisplayObjectContainer>(steps(), CareScreen::LEFT_COLUMN_TAG);
    auto later = platform::childAs<odelia::MovieButton>(*column, "l1_2");
    EXPECT_FALSE(later->enabled());
    // Both screens disable the button, but Haircial also moves it to frame 4, while on Facial it
    // stays on frame 1.
    EXPECT_EQ(later->currentFrame(), std::string(screenClass) == "Haircial" ? 4 : 1);
    EXPECT_TRUE(platform::childAs<odelia::MovieButton>(*column, "l1_1")->visible());
    TearDown();
  }
}

TEST_F(CareStepsTest, EachNewBarGoesInUnderTheBarsMadeBefore) {
  auto care = start({.left = {"l1_1", "l1_2"}, .tools = {"moveButton1_1", "moveButton1_2"}, .frames = {{.zones = 1}}});
  pressTool("moveButton1_1");
  // Held here because the screen lets go of the bar once the tool is finished, and the test still
  // needs it for the order and the fading.
  auto first = care->progressBar();
  ASSERT_TRUE(first);
  EXPECT_EQ(care->getChildIndex(first.get()), CareScreen::PROGRESS_BAR_INDEX);
  fillOneZone();
  EXPECT_FALSE(care->progressBar()) << "a finished tool's bar is forgotten";
  pressTool("moveButton1_2");
  auto second = care->progressBar();
  EXPECT_EQ(care->getChildIndex(second.get()), CareScreen::PROGRESS_BAR_INDEX);
  // The new bar is put in at the same index, which pushes the old one up by one and so in front of
  // it.
  EXPECT_EQ(care->getChildIndex(first.get()), CareScreen::PROGRESS_BAR_INDEX + 1);
  seconds(0.6);
  EXPECT_NEAR(first->alpha(), 0, 1e-9) << "the old bar stays, faded out";
  EXPECT_NEAR(second->alpha(), 1, 1e-9);
}

TEST_F(CareStepsTest, PausingLeavesTheToolInUse) {
  auto care = start({.left = {"l1_1"}, .tools = {"moveButton1_1"}, .frames = {{.zones = 1}}});
  pressTool("moveButton1_1");
  // Ten moves begin the work without finishing it, so there is a tool in use to pause.
  rub(1, 10);
  click(*care->getChildByName("pauseButton"));
  seconds(1.8);
  EXPECT_EQ(care->gameZone(), "pauseScreen");
  auto popUp = platform::childAs<platform::DisplayObjectContainer>(*care, "pausePopUp");
  click(*platform::childAs<platform::DisplayObjectContainer>(*popUp, "popUp")->getChildByName("resumeButton"));
  seconds(1.1);
  EXPECT_FALSE(popUp->visible());
  EXPECT_TRUE(care->toolInUse()->inUse());
  EXPECT_TRUE(cursorShown());
  // Rubbing on to the end shows that the tool still works after the pause, beyond merely reporting
  // that it is in use.
  fillOneZone();
  EXPECT_EQ(care->currentButton(), 10);
}

}  // namespace

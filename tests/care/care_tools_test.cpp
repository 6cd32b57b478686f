// The care tools: how many moves each takes, what each move changes, what each leaves behind, on
// the facial and on the hair care.

#include <gtest/gtest.h>

#include <cmath>

#include "care/bubble.h"
#include "care/care_test_support.h"

using namespace care_test;
using odelia::CareScreen;

namespace {

// Drives the care tools with simulated pointer moves and checks how many moves finish each one and
// what it leaves on the body. A test builds a one-step screen with oneStep, presses a tool by its
// generated name, rubs a zone, then reads alphas, stars, the progress bar and the screen's
// counters. Pressing has to come before rubToTheEnd, which makes no move while no tool is in use.
// Expected alphas are multiples of CS, the amount one move adds at full pace.
constexpr double CS = CareScreen::DESKTOP_COLOR_SPEED;

// Tests that loop over cases call SetUp and TearDown themselves to get a new screen per case.
// Since gtest also runs both around the test body, the two have to stand being run twice in a row.
class CareToolsTest : public CareTest {
 protected:
  // A screen of one step whose tools are used in turn, on a body of `zones` zones. A last move
  // tool, never used, keeps the body on the step's frame.
  std::shared_ptr<CareScreen> oneStep(const std::string& screenClass, std::vector<std::string> tools, int zones,
                                      std::vector<std::string> extras = {}) {
    CareArt art{.screenClass = screenClass, .frames = {{.zones = zones, .extras = std::move(extras)}}};
    // Appended after the caller's tools, so it takes the next number: with one tool under test it
    // is moveButton1_2, with two it is moveButton1_3.
    tools.push_back("moveButton");
    for (size_t i = 0; i < tools.size(); ++i) {
      // Names are step, underscore, position counted from 1, so {"bubbleButton",
      // "clearBubbleButton"} gives bubbleButton1_1 and clearBubbleButton1_2. Tests press tools by
      // these names, and the position follows the order of the list.
      const std::string suffix = "1_" + std::to_string(i + 1);
      art.left.push_back("l" + suffix);
      art.tools.push_back(tools[i] + suffix);
    }
    return start(art);
  }
  // Having no current tool counts as not in use, so this can be asked before a press and after a
  // tool has finished.
  bool inUse() const { return screen()->toolInUse() && screen()->toolInUse()->inUse(); }
  // Rubs the zone until the tool is done or `most` moves; returns the moves it took.
  int rubToTheEnd(int zone, int most = 2000) {
    int moves = 0;
    // Use is checked before each move, so the count includes the move that finished the tool and
    // is 0 if it was already done. A tool that never finishes returns `most`, which fails an exact
    // expectation instead of hanging the test.
    for (; moves < most && inUse(); ++moves) rub(zone, 1);
    return moves;
  }
  // Needs a step built with the "bubbleZone" extra. The cast keeps bubbles apart from other
  // children the foam container may hold.
  std::vector<std::shared_ptr<odelia::Bubble>> bubbles() const {
    std::vector<std::shared_ptr<odelia::Bubble>> found;
    auto foam = platform::childAs<platform::DisplayObjectContainer>(body(), "bubbleZone");
    for (const auto& child : foam->children())
      if (auto bubble = std::dynamic_pointer_cast<odelia::Bubble>(child)) found.push_back(bubble);
    return found;
  }
};

// The move tool fills each item at a third (hair care: a fifth) of the pace with one or two zones;
// a single zone's star is the large one.
TEST_F(CareToolsTest, TheMoveToolsPaceAndStarsGoByTheZoneCount) {
  struct Case {
    const char* screen;
    int zones;
    int movesPerZone;
    double starScale;
  };
  // With CS at 0.05, one or two facial zones gain 0.05 / 3 a move and fill in 60 moves; hair care
  // gains 0.05 / 5 and needs 100. With three or four zones the full 0.05 applies, so 20 moves do.
  for (const Case& c : {Case{"Facial", 1, 60, 1.2}, Case{"Facial", 2, 60, 0.6}, Case{"Facial", 3, 20, 0.6},
                        Case{"Haircial", 1, 100, 1.2}, Case{"Haircial", 2, 100, 0.6}, Case{"Haircial", 4, 20, 0.6}}) {
    SCOPED_TRACE(std::string(c.screen) + ", " + std::to_string(c.zones) + " zones");
    SetUp();
    auto care = oneStep(c.screen, {"moveButton"}, c.zones);
    pressTool("moveButton1_1");
    for (int zone = 1; zone <= c.zones; ++zone) {
      // Filling the last item also ends the tool, so the loop stops on either condition. The
      // tolerance of one move below leaves room for rounding in the summed alpha.
      const int moves = rubUntil(zone, [&] { return !inUse() || alphaOf("item" + std::to_string(zone)) >= 1; });
      EXPECT_NEAR(moves, c.movesPerZone, 1) << "zone " << zone;
      EXPECT_EQ(starScales().back(), c.starScale);
    }
    EXPECT_FALSE(inUse());
    TearDown();
  }
}

// Desktop mice sweep fast: every other build fills items at 0.07 a move instead of 0.05.
TEST_F(CareToolsTest, ThePaceFollowsTheBuild) {
  struct Case {
    const char* version;
    int moves;
  };
  // One zone fills at a third of the build's pace: 0.05 / 3 takes 60 moves, while 0.07 / 3 is
  // about 0.0233 and reaches 1 on move 43, since 42 moves give only 0.98.
  for (const Case& c : {Case{odelia::BaseMain::FLASH_VERSION, 60}, Case{odelia::BaseMain::ANDROID_GOOGLE_VERSION, 43},
                        Case{odelia::BaseMain::IOS_HD_VERSION, 43}}) {
    SCOPED_TRACE(c.version);
    SetUp();
    // Set before the screen starts, so the screen sees this build from its first step on.
    root->version = c.version;
    oneStep("Facial", {"moveButton"}, 1);
    pressTool("moveButton1_1");
    EXPECT_EQ(rubToTheEnd(1), c.moves);
    TearDown();
  }
}

TEST_F(CareToolsTest, ZonesCompleteOneByOneAndTheBarFollowsTheItem) {
  auto care = oneStep("Facial", {"moveButton"}, 2);
  pressTool("moveButton1_1");
  rub(1, 30);
  // The bar shows the item being rubbed, not the whole tool: 30 moves give 30 * 0.05 / 3 = 0.5,
  // although half of one item out of two is a quarter of the work.
  EXPECT_NEAR(care->progressBar()->fill(), 30 * CS / 3, 1e-9);
  rub(1, 30);
  EXPECT_GE(alphaOf("item1"), 1);
  // The mask reads 1 with the first of two zones done and is back at 0 once the second one
  // finishes the tool.
  EXPECT_EQ(care->counters().currentMask, 1);
  const double filled = alphaOf("item1");
  rub(1, 20);
  EXPECT_EQ(alphaOf("item1"), filled) << "a finished zone no longer reacts";
  EXPECT_EQ(starScales().size(), 1u);
  EXPECT_TRUE(inUse());
  // Zone 2 needs its full 60 moves: the 20 extra moves over the finished zone 1 earned it nothing.
  EXPECT_EQ(rubToTheEnd(2), 60);
  EXPECT_EQ(care->counters().currentMask, 0);
  EXPECT_FALSE(cursorShown());
}

TEST_F(CareToolsTest, TheMoveToolInStepFourFadesItsLayerOnTheFacialOnly) {
  for (const char* screenClass : {"Facial", "Haircial"}) {
    SCOPED_TRACE(screenClass);
    SetUp();
    // Four body frames but tools for the fourth alone, so the screen has to pass over the first
    // three steps to reach the one under test.
    std::vector<BodyFrame> frames(4, BodyFrame{.zones = 3});
    frames[3].extras = {"remove4"};
    start({.screenClass = screenClass, .left = {"l4_1"}, .tools = {"moveButton4_1"}, .frames = frames});
    ASSERT_EQ(screen()->currentButton(), 4) << "steps 1 to 3 have no tools";
    pressTool("moveButton4_1");
    rub(1, 6);
    // The layer fades at a third of the pace even with three zones, where items fill at full pace:
    // 6 moves take off 6 * 0.05 / 3 = 0.1 and leave 0.9. On the hair care it stays at 1.
    EXPECT_NEAR(alphaOf("remove4"), std::string(screenClass) == "Facial" ? 1 - 6 * CS / 3 : 1, 1e-9);
    TearDown();
  }
}

TEST_F(CareToolsTest, TheMoveToolHidesTheStepsLayerWhenDone) {
  oneStep("Facial", {"moveButton"}, 1, {"remove1", "remove2"});
  pressTool("moveButton1_1");
  rub(1, 59);
  EXPECT_TRUE(bodyChild("remove1")->visible());
  // Fetched before the finishing move, so the check does not depend on finding the child by name
  // once the tool has ended.
  auto layer = bodyChild("remove1");
  rub(1, 1);
  EXPECT_FALSE(layer->visible());
}

// The facial shower raises an item by cs a move whatever the zones; the hair care's also raises
// "item2" on every move, so a move over zone 2 raises it twice.
TEST_F(CareToolsTest, TheShowerRaisesItemsAndWashesTheHairAway) {
  {
    SCOPED_TRACE("facial");
    oneStep("Facial", {"showerButton"}, 3);
    pressTool("showerButton1_1");
    rub(2, 4);
    EXPECT_NEAR(alphaOf("item2"), 4 * CS, 1e-9);
    // The facial's hair fades at half the rate the item rises: 4 moves bring item2 to 0.2 and
    // hair2 to 0.9. The hair care below fades it at the full rate, so 3 moves leave hair1 at 0.85.
    EXPECT_NEAR(alphaOf("hair2"), 1 - 4 * CS / 2, 1e-9);
    EXPECT_EQ(alphaOf("item1"), 0);
    EXPECT_FALSE(screen()->progressBar());
    EXPECT_EQ(rubUntil(1, [&] { return alphaOf("item1") >= 1; }), 20) << "the pace of one zone among three";
    EXPECT_EQ(starScales().back(), 0.6);
    TearDown();
  }
  {
    SCOPED_TRACE("hair care");
    SetUp();
    auto care = oneStep("Haircial", {"showerButton"}, 2);
    // Read before the press, because pressing moves the hair care's button 200 to the left.
    const double placedAt = toolButton("showerButton1_1")->x();
    pressTool("showerButton1_1");
    EXPECT_EQ(toolButton("showerButton1_1")->x(), placedAt - 200);
    rub(1, 3);
    EXPECT_NEAR(alphaOf("item1"), 3 * CS, 1e-9);
    EXPECT_NEAR(alphaOf("item2"), 3 * CS, 1e-9);
    EXPECT_NEAR(alphaOf("hair1"), 1 - 3 * CS, 1e-9);
    EXPECT_NEAR(care->progressBar()->fill(), 3 * CS, 1e-9);
    rub(2, 2);
    // Three moves over zone 1 gave item2 three shares, and two moves over zone 2 give two each: 3
    // + 2 * 2 = 7, or 0.35.
    EXPECT_NEAR(alphaOf("item2"), 7 * CS, 1e-9);
    rubToTheEnd(2);
    rubToTheEnd(1);
    EXPECT_FALSE(inUse());
    EXPECT_FALSE(care->progressBar());
    EXPECT_EQ(toolButton("showerButton1_1")->x(), placedAt - 200) << "the button stays where it went";
  }
}

// The count belongs to the tool as a whole, so moves over zone 1 and zone 2 add up to one total.
// Which hair pieces show depends on the side of the zone's centre the pointer is on.
TEST_F(CareToolsTest, TheBlowToolCountsMovesOverAllZonesAndTheHairFollowsThePointer) {
  struct Case {
    const char* screen;
    int moves;
    bool par2;
  };
  const std::vector<std::string> hair = {"hair1",     "hair2",      "hairLeft", "hairLeft1",
                                         "hairRight", "hairRight1", "par1",     "par2"};
  for (const Case& c : {Case{"Facial", 325, true}, Case{"Haircial", 250, false}}) {
    SCOPED_TRACE(c.screen);
    SetUp();
    auto care = oneStep(c.screen, {"blowButton"}, 2, hair);
    for (const char* part : {"par1", "par2"}) bodyChild(part)->setVisible(false);  // shown once blown dry
    pressTool("blowButton1_1");
    auto picture = std::dynamic_pointer_cast<platform::MovieClip>(care->cursor().getChildAt(0));
    // Right of the centre the hair blows left: hairLeft shows and the cursor picture stands on
    // frame 1. Left of it hairRight shows and the picture goes to frame 2.
    moveTo({zoneCentre(1).x + 20, zoneCentre(1).y});
    EXPECT_FALSE(bodyChild("hair1")->visible());
    EXPECT_TRUE(bodyChild("hairLeft")->visible());
    EXPECT_FALSE(bodyChild("hairRight1")->visible());
    EXPECT_EQ(picture->currentFrame(), 1);
    moveTo({zoneCentre(1).x - 20, zoneCentre(1).y});
    EXPECT_FALSE(bodyChild("hairLeft1")->visible());
    EXPECT_TRUE(bodyChild("hairRight")->visible());
    EXPECT_EQ(picture->currentFrame(), 2);
    const int first = care->counters().blowCount;
    EXPECT_EQ(first, 3) << "coming in, then two moves";
    // Held from here on, so its final fill can still be read if the finished tool takes it off the
    // screen, as the hair care's shower does.
    auto bar = care->progressBar();
    EXPECT_EQ(bool(bar), std::string(c.screen) == "Haircial");
    // Stops one move short of the end: for the facial 3 + 321 = 324 of 325, for the hair care 3 +
    // 246 = 249 of 250. The single move after it has to finish the tool.
    rub(2, c.moves - first - 1);
    EXPECT_TRUE(inUse());
    rub(2, 1);
    EXPECT_FALSE(inUse());
    EXPECT_EQ(care->counters().blowCount, c.moves);
    if (bar) {
      EXPECT_DOUBLE_EQ(bar->fill(), 1);
    }
    EXPECT_TRUE(bodyChild("par1")->visible());
    EXPECT_EQ(bodyChild("par2")->visible(), c.par2);
    EXPECT_EQ(bodyChild("hairRight")->visible(), c.par2) << "the hair care tidies the blown hair away";
    EXPECT_EQ(starScales().back(), 1.2);
    TearDown();
  }
}

TEST_F(CareToolsTest, TheBubbleToolMakesABubbleEveryEleventhMove) {
  struct Case {
    const char* screen;
    int bubbles;
  };
  for (const Case& c : {Case{"Facial", 60}, Case{"Haircial", 20}}) {
    SCOPED_TRACE(c.screen);
    SetUp();
    auto care = oneStep(c.screen, {"bubbleButton"}, 1, {"bubbleZone"});
    pressTool("bubbleButton1_1");
    rub(1, 10);
    EXPECT_TRUE(bubbles().empty());
    rub(1, 1);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0]->name(), "item1");
    auto bar = care->progressBar();
    // Eleven moves are already made, so this brings the total to 11 * n - 1: for 60 bubbles 11 +
    // 648 = 659, and move 660 makes the last bubble and ends the tool.
    rub(1, 11 * c.bubbles - 12);
    EXPECT_TRUE(inUse());
    rub(1, 1);
    EXPECT_FALSE(inUse()) << "done on move " << 11 * c.bubbles;
    EXPECT_EQ(int(bubbles().size()), c.bubbles);
    // The bubbles carry item names, and the highest zone number ends at the number of bubbles, not
    // at the step's single zone.
    EXPECT_EQ(care->maxZoneNumber(), c.bubbles);
    if (bar) {
      EXPECT_DOUBLE_EQ(bar->fill(), 0.5) << "the hair care's bar stands at one half";
    }
    for (const auto& bubble : bubbles()) {
      // Brought into one turn first, so a negative reading is compared in the same range; what
      // counts is that each bubble turns by whole degrees.
      const double turn = odelia::Util::normalizeDegrees(bubble->rotation());
      EXPECT_EQ(turn, std::floor(turn));
    }
    EXPECT_EQ(starScales().back(), 1.2);
    TearDown();
  }
}

// The counters are not reset: a second blow or bubble tool of the screen is done at its first move.
TEST_F(CareToolsTest, ASecondBlowOrBubbleToolIsDoneAtOnce) {
  for (const char* tool : {"blowButton", "bubbleButton"}) {
    SCOPED_TRACE(tool);
    SetUp();
    auto care = oneStep("Haircial", {tool, tool}, 1, {"bubbleZone"});
    pressTool(std::string(tool) + "1_1");
    rubToTheEnd(1);
    pressTool(std::string(tool) + "1_2");
    // The count is tested on a move and not on the press, so the second tool still comes into use
    // and needs one move to end.
    EXPECT_TRUE(inUse());
    EXPECT_EQ(rubToTheEnd(1), 1);
    TearDown();
  }
}

TEST_F(CareToolsTest, TheClearMoveToolFadesTheFirstItemAway) {
  auto care = oneStep("Facial", {"moveButton", "clearMoveButton", "clearMoveButton"}, 1, {"animation2"});
  pressTool("moveButton1_1");
  // The item has to be filled first, since it starts clear and the tool under test fades it.
  rubToTheEnd(1);
  pressTool("clearMoveButton1_2");
  EXPECT_FALSE(shown("hint5"));
  rub(1, 10);
  // Fading runs at CS / 5 = 0.01 a move on the facial too: 10 moves leave about 0.9 and about 90
  // more clear it. The tolerance covers a fill that ended slightly above 1.
  EXPECT_NEAR(alphaOf("item1"), 1 - 10 * CS / 5, 0.02);
  EXPECT_NEAR(care->progressBar()->fill(), 1 - alphaOf("item1"), 1e-9);
  EXPECT_NEAR(rubToTheEnd(1), 90, 1);
  const auto stars = starScales().size();
  pressTool("clearMoveButton1_3");
  EXPECT_EQ(rubToTheEnd(1), 1) << "an item already clear";
  EXPECT_EQ(starScales().size(), stars) << "the clear-move tool bursts no star";
}

TEST_F(CareToolsTest, TheClearBubbleToolFadesTheFoamOverTheFirstZone) {
  for (const char* screenClass : {"Facial", "Haircial"}) {
    SCOPED_TRACE(screenClass);
    SetUp();
    const bool hairCare = std::string(screenClass) == "Haircial";
    auto care = oneStep(screenClass, {"bubbleButton", "clearBubbleButton"}, 2, {"bubbleZone"});
    pressTool("bubbleButton1_1");
    rubToTheEnd(1);
    const double placedAt = toolButton("clearBubbleButton1_2")->x();
    pressTool("clearBubbleButton1_2");
    EXPECT_EQ(toolButton("clearBubbleButton1_2")->x(), hairCare ? placedAt - 200 : placedAt);
    // Ten moves over zone 2 must leave the foam whole; otherwise the 60 counted over zone 1 would
    // come out lower.
    rub(2, 10);
    EXPECT_EQ(alphaOf("bubbleZone"), 1) << "only the first zone";
    auto bar = care->progressBar();
    EXPECT_EQ(bool(bar), hairCare);
    // Both screens fade the foam by 0.05 / 3 a move, so the hair care does not use its slower
    // fifth here.
    EXPECT_EQ(rubToTheEnd(1), 60);
    if (bar) {
      EXPECT_NEAR(bar->fill(), 1, 1e-9);
    }
    EXPECT_EQ(starScales().back(), 1.2);
    TearDown();
  }
}

TEST_F(CareToolsTest, TheAnimationToolPlaysTheStepsAnimationToItsLastFrame) {
  auto care = oneStep("Facial", {"animClickButton"}, 1, {"animation1"});
  auto animation = std::dynamic_pointer_cast<platform::MovieClip>(bodyChild("animation1"));
  EXPECT_FALSE(animation->visible());
  pressTool("animClickButton1_1");
  EXPECT_TRUE(animation->visible());
  EXPECT_FALSE(cursorShown()) << "the animation tool leaves the cursor alone";
  // As many ticks as the animation has frames, so one that looped instead of stopping would not be
  // found resting on its last frame.
  ticks(CareTest::ANIMATION_FRAMES);
  EXPECT_FALSE(inUse());
  EXPECT_EQ(animation->currentFrame(), CareTest::ANIMATION_FRAMES);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(starScales().back(), 1.2);
  // The unused move tool from oneStep serves as the next tool: finishing the first one enables it
  // and makes it the active button.
  EXPECT_TRUE(toolButton("moveButton1_2")->enabled());
  EXPECT_EQ(care->currentActiveButton(), 2);
}

}  // namespace

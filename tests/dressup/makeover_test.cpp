// The wardrobe and the flower shop on a game clip made in code, played through the real input
// path: items on and off, the dress that excludes top and skirt, colours, painting, pages by
// buttons and arrows with their button animation, close, help, zoom and pinch, "done" and the
// look record, print and save.

#include <cmath>

#include "dressup_test_support.h"
#include "platform/display/stage.h"

using namespace odelia;
using namespace dressup_test;

namespace {

// Fixture for the wardrobe tests. It stands each test on the freshly opened screen, still on its
// start page; openPage(n) then goes through to frame n + 1, which is why openPage(1) is followed
// by checks for frame 2.
class WardrobeTest : public DressupTest {
 protected:
  // The base set-up has to run first, since it provides the game that open() works on. A failed
  // ASSERT here keeps the test body from running, so the tests can use screen() without checking
  // it again.
  void SetUp() override {
    DressupTest::SetUp();
    open(Game::MAKEOVER_TAG);
    ASSERT_TRUE(screen());
  }
  std::shared_ptr<platform::DisplayObject> child(const std::string& name) const { return screen()->getChildByName(name); }
  std::shared_ptr<platform::DisplayObject> cursor() const { return child(Makeover::MOUSE_TAG); }
};

// Fixture for the flower shop, which dresses its body from the game's look record instead of from
// defaults.
class FlowerShopTest : public DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    // The record is filled before open() because the screen takes its outfit from it on opening.
    // The formula gives neighbouring categories different frames between 16 and 20, for example 18
    // for 7 and 17 for 8, so a layer dressed from the wrong entry shows up.
    for (int n = 0; n < 24; ++n) game->setMakeoverCat(n, 20 - (n % 5));
    game->setMakeoverCat(10, 4);  // the dress has fewer items
    open(Game::FLOWERSHOP_TAG);
    ASSERT_TRUE(screen<FlowerShop>());
  }
};

// ---- Building ----

TEST_F(WardrobeTest, StartsWithEveryLayerOnItsDefaultTheStartPageZoomAndTheOverlayHidden) {
  for (const char* tag : {"cat", "under", "over"})
    for (int n : {0, 5, 10, 19}) {
      // Not each category has all three layers, so a missing one is skipped instead of failing the
      // lookup.
      if (!body()->getChildByName(named(tag, n))) continue;
      const auto clip = layer(named(tag, n));
      // The default of a layer is its last frame. Comparing with totalFrames() keeps the check
      // valid for layers of different lengths.
      EXPECT_EQ(clip->currentFrame(), clip->totalFrames()) << named(tag, n);
      EXPECT_EQ(colourOf(named(tag, n)), COLOURS) << named(tag, n);
    }
  EXPECT_EQ(screen()->zoomScale(), 3);
  EXPECT_EQ(screen()->zoomPoint(), (platform::Point{-1487.85, -50}));
  EXPECT_EQ(screen()->initialPoint(), (platform::Point{-166, 80}));
  EXPECT_EQ(child(Makeover::PANEL_TAG)->x(), -182);
  // The cursor clip stays hidden until a paint colour is chosen, and takes no mouse input so that
  // it cannot catch the clicks meant for what lies beneath it.
  EXPECT_FALSE(cursor()->visible());
  EXPECT_FALSE(cursor()->mouseEnabled());
  EXPECT_FALSE(child("pausePopUp")->visible());
  EXPECT_FALSE(child("tutorial")->visible());
  pressButton("help");
  EXPECT_TRUE(child("tutorial")->visible());
}

// Waits slightly longer than the five-second fade, then expects one track at its dress-up volume
// and the other two silent.
TEST_F(WardrobeTest, TheMusicTurnsToTheDressUpThemeOverFiveSeconds) {
  auto& sounds = SoundList::singleton();
  seconds(5.1);
  EXPECT_NEAR(sounds.getSound("Music2")->volume(), Makeover::DRESSUP_MUSIC_VOLUME, 1e-9);
  EXPECT_NEAR(sounds.getSound("Music3")->volume(), 0, 1e-9);
  EXPECT_NEAR(sounds.getSound("Music")->volume(), 0, 1e-9);
}

// ---- Items ----

// Category 10 (the dress) parks 8 and 9 on their second-to-last frames; taking it off returns
// them to their defaults; wearing 8 or 9 removes 10 and releases the other one.
struct ExclusionCase {
  // One row of the exclusion table: the buttons to press in order, then the frame each layer must
  // show after the last press. Intermediate states are not checked.
  const char* name;
  std::vector<const char*> presses;
  int cat8, cat9, cat10, under10;  // under10 as the wardrobe leaves it
};

class ExclusionTest : public WardrobeTest, public ::testing::WithParamInterface<ExclusionCase> {};

// Each press is given 0.1 seconds, because wearing an item needs no page change or button
// animation to finish.
TEST_P(ExclusionTest, TopSkirtAndDressExcludeEachOther) {
  openPage(1);
  for (const char* name : GetParam().presses) pressButton(name, 0.1);
  EXPECT_EQ(frameOf("cat8"), GetParam().cat8);
  EXPECT_EQ(frameOf("cat9"), GetParam().cat9);
  EXPECT_EQ(frameOf("cat10"), GetParam().cat10);
  EXPECT_EQ(frameOf("under10"), GetParam().under10);
}

// The parked frame sits just before the default frame ITEMS. Keeping the two apart lets a test
// tell a top hidden by the dress from a top that was simply never chosen.
constexpr int PARKED = ITEMS - 1;

// Taking "TopAfterDressReleasesSkirt": cat10_2 parks 8 and 9, then cat8_3 puts 8 on frame 3, 9
// back on ITEMS and 10 on WHOLE_ITEMS. The companion under10 has two resting places:
// WHOLE_UNDER_FRAMES when the dress itself is pressed off, WHOLE_ITEMS when a top or skirt was put
// on, even if no dress was worn before.
INSTANTIATE_TEST_SUITE_P(
    EveryOrder, ExclusionTest,
    ::testing::Values(
        ExclusionCase{"DressParksTopAndSkirt", {"cat10_2"}, PARKED, PARKED, 2, 2},
        ExclusionCase{"DressOffReleasesBoth", {"cat10_2", "cat10_2"}, ITEMS, ITEMS, WHOLE_ITEMS, WHOLE_UNDER_FRAMES},
        ExclusionCase{"TopAfterDressReleasesSkirt", {"cat10_2", "cat8_3"}, 3, ITEMS, WHOLE_ITEMS, WHOLE_ITEMS},
        ExclusionCase{"SkirtAfterDressReleasesTop", {"cat10_3", "cat9_4"}, ITEMS, 4, WHOLE_ITEMS, WHOLE_ITEMS},
        ExclusionCase{"DressAfterTopAndSkirt", {"cat8_3", "cat9_4", "cat10_3"}, PARKED, PARKED, 3, 3},
        ExclusionCase{"TopAndSkirtTogether", {"cat8_3", "cat9_4"}, 3, 4, WHOLE_ITEMS, WHOLE_ITEMS},
        ExclusionCase{"OtherDressReplacesDress", {"cat10_2", "cat10_3"}, PARKED, PARKED, 3, 3},
        ExclusionCase{"TopOffKeepsSkirt", {"cat9_4", "cat8_3", "cat8_3"}, ITEMS, 4, WHOLE_ITEMS, WHOLE_ITEMS},
        // A dress chosen through its colour page's sub button hides top and skirt the same way.
        ExclusionCase{"DressFromItsSubButtonParksTopAndSkirt", {"cat8_3", "sub10_10_4"}, PARKED, PARKED, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WardrobeTest, AnItemPressedAgainComesOffAndOnceMoreGoesBackOnWithoutTouchingItsColour) {
  openPage(1);
  // The colour is moved off its default by hand, so the last check can tell a colour that was kept
  // from one that was reset while the item went off and on.
  platform::childAs<platform::MovieClip>(*layer("cat9"), "colour")->gotoAndStop(2);
  pressButton("cat9_4", 0.1);
  EXPECT_EQ(frameOf("cat9"), 4);
  pressButton("cat9_4", 0.1);
  EXPECT_EQ(frameOf("cat9"), ITEMS);
  pressButton("cat9_4", 0.1);
  EXPECT_EQ(frameOf("cat9"), 4);
  EXPECT_EQ(colourOf("cat9"), 2);
}

// ---- Sub buttons, colours, close ----

TEST_F(WardrobeTest, ASubButtonDressesOpensTheColourPageWhoseColourPressedTwiceRestoresTheDefault) {
  openPage(1);
  const std::string sub = named("sub", SUB_CATEGORY) + "_10_2";
  // The colours already rest on COLOURS, so they are moved to frame 1 first; otherwise the check
  // that the sub button resets them would pass without any reset.
  for (const char* tag : {"cat", "under", "over"})
    platform::childAs<platform::MovieClip>(*layer(named(tag, SUB_CATEGORY)), "colour")->gotoAndStop(1);
  pressButton(sub);
  EXPECT_EQ(screen()->currentFrame(), 12);
  EXPECT_EQ(body()->currentFrame(), 2) << "the body stays on its page";
  // currentSub() holds the frame that "close" returns to: 2 here, because the sub button was
  // pressed on frame 2, and back to 1 once "close" has used it.
  EXPECT_EQ(screen()->currentSub(), 2);
  for (const char* tag : {"cat", "under", "over"}) {
    EXPECT_EQ(frameOf(named(tag, SUB_CATEGORY)), 2) << tag;
    EXPECT_EQ(colourOf(named(tag, SUB_CATEGORY)), COLOURS) << tag;
  }
  // The sequence covers a choice, the same choice again, which falls back to COLOURS, a new
  // choice, and a change from colour 4 straight to 3. The last step shows that a press undoes a
  // colour just when that colour is the one showing, not whenever it was used before.
  for (const auto& [press, colour] : {std::pair{"color3", 3}, std::pair{"color3", COLOURS}, std::pair{"color4", 4},
                                      std::pair{"color3", 3}}) {
    pressButton(press, 0.1);
    for (const char* tag : {"cat", "under", "over"})
      EXPECT_EQ(colourOf(named(tag, SUB_CATEGORY)), colour) << press << " on " << tag;
  }
  pressButton("close");
  EXPECT_EQ(screen()->currentFrame(), 2);
  EXPECT_EQ(body()->currentFrame(), 2);
  EXPECT_EQ(screen()->currentSub(), 1);
  EXPECT_EQ(child("cat10_2")->scaleX(), 1) << "the buttons of the page grew back";
}

// A page button forgets the return frame left by the sub button. The colour page is then entered
// directly with gotoAndStop, so "close" finds currentSub() at 1 and goes to the start page instead
// of frame 2.
TEST_F(WardrobeTest, CloseWithoutASubButtonReturnsToTheStartPage) {
  openPage(1);
  pressButton(named("sub", SUB_CATEGORY) + "_10_2");
  pressButton("frame2", 1.1);
  ASSERT_EQ(screen()->currentFrame(), 3);
  EXPECT_EQ(screen()->currentSub(), 1);
  screen()->gotoAndStop(12);
  pressButton("close");
  EXPECT_EQ(screen()->currentFrame(), 1);
  EXPECT_EQ(body()->currentFrame(), 1);
}

// ---- Pages ----

TEST_F(WardrobeTest, OnlyTheFirstPageButtonSlidesThePanelAndPageOneZoomsInTheOthersOut) {
  // The first page button runs two waits in a row: the panel slides within 0.6 seconds, and the
  // page changes during the next 0.6, after the old buttons have shrunk.
  pressButton("frame1", 0.6);
  EXPECT_NEAR(child(Makeover::PANEL_TAG)->x(), 222.2, 1e-9);
  EXPECT_EQ(screen()->currentFrame(), 1) << "the page waits for the panel, then for the buttons";
  seconds(0.6);
  EXPECT_EQ(screen()->currentFrame(), 2);
  EXPECT_EQ(body()->currentFrame(), 2);
  EXPECT_EQ(platform::childAs<platform::MovieClip>(*screen(), Makeover::MOUSE_TAG)->currentFrame(), 2);
  EXPECT_EQ(body()->scaleX(), 3);
  EXPECT_EQ(body()->x(), -1487.85);
  // The panel is put at a position that is neither end of its slide, so a second slide would be
  // noticed. With no slide to wait for, the page changes within 0.55 seconds.
  child(Makeover::PANEL_TAG)->setX(0);
  pressButton("frame3", 0.55);
  EXPECT_EQ(screen()->currentFrame(), 4) << "no second slide";
  EXPECT_EQ(child(Makeover::PANEL_TAG)->x(), 0);
  // The zoom out takes longer than the page change, so the body's scale and position are read
  // after a further wait.
  seconds(0.3);
  EXPECT_EQ(body()->scaleX(), 1);
  EXPECT_EQ(body()->x(), -166);
  // frameSource() is true after a page button and false after an arrow; it goes with whether the
  // highlights are animated.
  EXPECT_TRUE(screen()->frameSource());
}

TEST_F(WardrobeTest, PageButtonsShrinkTheirPageAndGrowTheNextWithItsHighlightsArrowsLeaveHighlightsAlone) {
  openPage(1);
  auto highlight = child("highlight1");
  auto dress = child("cat10_2");
  click(*child("frame2"));
  // A quarter of a second falls in the middle of the shrinking, so the scale must be strictly
  // between 0 and 1. At 0.55 seconds the new page has just begun to grow, and at 1.05 it has
  // reached full size.
  seconds(0.25);
  EXPECT_GT(dress->scaleX(), 0);
  EXPECT_LT(dress->scaleX(), 1);
  EXPECT_LT(highlight->scaleX(), 1) << "a page button animates the highlights";
  seconds(0.3);
  auto arrow = child("nextButtonM");
  EXPECT_LT(arrow->scaleX(), 0.5) << "the new page's arrows grow from 0";
  seconds(0.5);
  EXPECT_EQ(arrow->scaleX(), 1);

  screen()->gotoAndStop(2);
  // The highlight is looked up again because the screen has left this page and come back since the
  // first lookup.
  highlight = child("highlight1");
  click(*child("nextButtonM"));
  seconds(0.25);
  EXPECT_EQ(highlight->scaleX(), 1) << "an arrow does not";
  EXPECT_LT(child("cat10_2")->scaleX(), 1);
  EXPECT_FALSE(screen()->frameSource());
}

// Arrow presses from a frame, and the frames of the screen and the body after each.
struct ArrowCase {
  const char* name;
  int from;
  std::vector<const char*> presses;
  std::vector<int> screens;
};

class ArrowTest : public WardrobeTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ArrowsWalkTheirPages) {
  // Screen and body are separate clips with their own frames, so both must be placed on the
  // starting page before the arrows move them together.
  screen()->gotoAndStop(GetParam().from);
  body()->gotoAndStop(GetParam().from);
  for (size_t i = 0; i < GetParam().presses.size(); ++i) {
    pressButton(GetParam().presses[i]);
    EXPECT_EQ(screen()->currentFrame(), GetParam().screens[i]) << "after press " << i + 1;
    EXPECT_EQ(body()->currentFrame(), GetParam().screens[i]) << "after press " << i + 1;
  }
}

// The M arrows walk a ring of frames 2 to 7: from 5, three presses of next give 6, 7, 2. The A
// arrows swap 14 and 15 in either direction; from any other page tried here, previous lands on 14
// and next on 15.
INSTANTIATE_TEST_SUITE_P(
    Pages, ArrowTest,
    ::testing::Values(ArrowCase{"NextWrapsFrom7To2", 5, {"nextButtonM", "nextButtonM", "nextButtonM"}, {6, 7, 2}},
                      ArrowCase{"PrevWrapsFrom2To7", 3, {"prevButtonM", "prevButtonM", "prevButtonM"}, {2, 7, 6}},
                      ArrowCase{"AArrowsToggle", 14, {"prevButtonA", "prevButtonA", "nextButtonA"}, {15, 14, 15}},
                      ArrowCase{"PrevAFromAnotherPage", 16, {"prevButtonA"}, {14}},
                      ArrowCase{"NextAFromAnotherPage", 16, {"nextButtonA"}, {15}}),
    [](const auto& info) { return std::string(info.param.name); });

// No time passes between the clicks, so the second arrives while the first page change is still
// pending. It must count from the page already asked for: 3 to 4, then 4 to 5.
TEST_F(WardrobeTest, TwoQuickArrowPressesMoveTwoPages) {
  screen()->gotoAndStop(3);
  body()->gotoAndStop(3);
  click(*child("nextButtonM"));
  click(*child("nextButtonM"));
  seconds(1.1);
  EXPECT_EQ(screen()->currentFrame(), 5);
  EXPECT_EQ(body()->currentFrame(), 5);
}

// ---- Painting and the cursor clip ----

TEST_F(WardrobeTest, PaintingRisesFromMinAlphaToFullInFiveClicksAndANewColourStartsAgain) {
  openPage(PAINT_PAGE - 1);
  const std::string cat = named("cat", PAINT_CATEGORY);
  pressButton(cat + "_4", 0.1);
  // The longer wait lets the zoom finish before the scale is checked.
  pressButton(cat + "_4", 0.8);  // choosing again adds no second painting of each click
  EXPECT_TRUE(cursor()->visible());
  EXPECT_FALSE(runtime.stage().systemPointerVisible());
  EXPECT_EQ(frameOf(cat), ITEMS) << "choosing a paint colour wears nothing";
  EXPECT_EQ(body()->scaleX(), 3);
  auto zone = body()->getChildByName(Makeover::CATEGORY_ZONE_TAG);
  // The first click paints at 0.3 and each later one adds (1 - 0.3) / 4 = 0.175, which reaches 1.0
  // on the fifth. The sixth click shows that the opacity stops there.
  for (double expected : {0.3, 0.475, 0.65, 0.825, 1.0, 1.0}) {
    click(*zone);
    EXPECT_EQ(frameOf(cat), 4);
    EXPECT_NEAR(layer(cat)->alpha(), expected, 1e-9);
  }
  EXPECT_EQ(layer(cat)->alpha(), 1);
  // Choosing another colour restarts the count, so the next click shows frame 2 at the lowest
  // opacity instead of staying opaque.
  pressButton(cat + "_2", 0.8);
  click(*zone);
  EXPECT_EQ(frameOf(cat), 2);
  EXPECT_NEAR(layer(cat)->alpha(), Makeover::MIN_ALPHA, 1e-9);

  moveTo({123, 234});
  EXPECT_EQ(cursor()->x(), 123);
  EXPECT_EQ(cursor()->y(), 234);
  EXPECT_EQ(cursor()->scaleX(), body()->scaleY()) << "the cursor grows with the zoom";
  // Leaving the paint page by an arrow must undo both halves of the swap: the clip is hidden and
  // the system pointer shown.
  pressButton("nextButtonM");
  EXPECT_FALSE(cursor()->visible());
  EXPECT_TRUE(runtime.stage().systemPointerVisible());
}

// The pointer's visibility belongs to the stage, which outlives the screen. If the screen did not
// restore it on leaving, the title screen would have no pointer.
TEST_F(WardrobeTest, LeavingWhilePaintingGivesThePointerBack) {
  openPage(PAINT_PAGE - 1);
  pressButton(named("cat", PAINT_CATEGORY) + "_4", 0.1);
  ASSERT_FALSE(runtime.stage().systemPointerVisible());
  game->gotoAndStop(Game::TITLESCREEN_TAG);
  ticks();
  EXPECT_TRUE(runtime.stage().systemPointerVisible());
}

// ---- Done ----

TEST_F(WardrobeTest, DoneRecordsCategories1To16OnlyAndGoesToTheFlowerShop) {
  // Every entry starts at 7, so those that "done" must leave alone, 0 and 17 to 23, can be
  // recognised afterwards.
  for (int n = 0; n < 24; ++n) game->setMakeoverCat(n, 7);
  openPage(1);
  pressButton("cat10_3", 0.1);
  // These layers are set directly, one at the upper edge of the recorded range and two just
  // outside it: 11 must reach the record, while 4 and 5 must not.
  layer("cat16")->gotoAndStop(11);
  layer("cat0")->gotoAndStop(4);
  layer("cat17")->gotoAndStop(5);
  pressButton("done", 0.1);
  for (int n = 0; n < 24; ++n) {
    // Later conditions override earlier ones. Wearing the dress parks 8 and 9, and the parked
    // frame is recorded as it stands.
    int expected = 7;
    if (n >= 1 && n <= 16) expected = ITEMS;
    if (n == 8 || n == 9) expected = PARKED;
    if (n == 10) expected = 3;
    if (n == 16) expected = 11;
    EXPECT_EQ(game->makeoverCats()[n], expected) << "entry " << n;
  }
  EXPECT_EQ(game->currentLabel(), Game::FLOWERSHOP_TAG);
  EXPECT_EQ(game->currentMission(), 1);
}

// ---- Flower shop ----

TEST_F(FlowerShopTest, OpensInTheRecordedOutfitWithoutColoursAndKeepsTheClassZoom) {
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(frameOf(named("cat", n)), game->makeoverCats()[n]) << n;
  for (int n : {7, 10, 14}) EXPECT_EQ(frameOf(named("under", n)), game->makeoverCats()[n]) << n;
  // The record holds 18 for category 17 and 20 for category 0, but both layers lie outside the
  // range that is put on, so they stay on their defaults. Colours are not part of the record
  // either.
  EXPECT_EQ(frameOf("cat17"), ITEMS);
  EXPECT_EQ(frameOf("cat0"), ITEMS);
  EXPECT_EQ(colourOf("cat5"), COLOURS);
  EXPECT_EQ(screen()->zoomScale(), 2);
  EXPECT_EQ(screen()->zoomPoint(), (platform::Point{-310.4, 0}));
  EXPECT_EQ(screen()->getChildByName(Makeover::PANEL_TAG)->x(), -207.75);
  EXPECT_FALSE(screen()->getChildByName(Makeover::MOUSE_TAG));
}

TEST_F(FlowerShopTest, PageButtonsNeverZoomAndSlideThePanelTo61) {
  openPage(1);
  EXPECT_NEAR(screen()->getChildByName(Makeover::PANEL_TAG)->x(), 61.45, 1e-9);
  EXPECT_EQ(screen()->currentFrame(), 2);
  EXPECT_EQ(body()->scaleX(), 1);
  pressButton("frame2");
  EXPECT_EQ(body()->scaleX(), 1);
  EXPECT_EQ(screen()->currentFrame(), 3);
}

// Here an item button also sends the body to the frame numbered like its category, 10 and then 8,
// whereas in the wardrobe the body follows the pages.
TEST_F(FlowerShopTest, ItemButtonsMoveTheBodyToTheirCategoryAndATopLeavesTheDressCompanionAlone) {
  openPage(1);
  pressButton("cat10_2", 0.1);
  EXPECT_EQ(body()->currentFrame(), 10);
  EXPECT_EQ(frameOf("under10"), 2);
  pressButton("cat8_3", 0.1);
  EXPECT_EQ(body()->currentFrame(), 8);
  EXPECT_EQ(frameOf("cat8"), 3);
  EXPECT_EQ(frameOf("cat9"), ITEMS);
  EXPECT_EQ(frameOf("cat10"), WHOLE_ITEMS);
  EXPECT_EQ(frameOf("under10"), 2) << "the flower shop does not move under10";
}

// Painting must not depend on the cursor clip. Without one the system pointer stays visible, but
// zoom and opacity work as in the wardrobe: two clicks give 0.3 + 0.175 = 0.475.
TEST_F(FlowerShopTest, PaintingWorksWithoutACursorClip) {
  screen()->gotoAndStop(PAINT_PAGE);
  const std::string cat = named("cat", PAINT_CATEGORY);
  pressButton(cat + "_4", 0.8);
  EXPECT_EQ(body()->currentFrame(), PAINT_CATEGORY);
  EXPECT_EQ(body()->scaleX(), 2);
  EXPECT_TRUE(runtime.stage().systemPointerVisible());
  auto zone = body()->getChildByName(Makeover::CATEGORY_ZONE_TAG);
  click(*zone);
  click(*zone);
  EXPECT_EQ(frameOf(cat), 4);
  EXPECT_NEAR(layer(cat)->alpha(), 0.475, 1e-9);
}

// Going back from frame 2 wraps to 7, and the arrow at full size shows that the growing half of
// the change also ran to its end.
TEST_F(FlowerShopTest, CloseAndThePreviousArrowFrom2CompleteTheirPageChange) {
  openPage(1);
  pressButton("prevButtonM");
  EXPECT_EQ(screen()->currentFrame(), 7);
  EXPECT_EQ(screen()->getChildByName("nextButtonM")->scaleX(), 1);
  screen()->gotoAndStop(12);
  pressButton("close");
  EXPECT_EQ(screen()->currentFrame(), 1);
  EXPECT_EQ(body()->currentFrame(), 1);
}

TEST_F(FlowerShopTest, DoneRecordsTheBouquetOnlySetsTheLastMissionAndGoesToTheRace) {
  // The record is kept from before the press, to compare entry by entry afterwards. The change to
  // cat4 below is a decoy: it alters the body but must not reach the record.
  const auto before = game->makeoverCats();
  layer("cat17")->gotoAndStop(3);
  layer("cat4")->gotoAndStop(1);
  screen()->gotoAndStop(END_PAGE);
  ticks();
  pressButton("done", 0.1);  // wired again on every page
  for (int n = 0; n < 24; ++n) EXPECT_EQ(game->makeoverCats()[n], n == 17 ? 3 : before[n]) << "entry " << n;
  EXPECT_EQ(game->currentMission(), FlowerShop::LAST_RACE_MISSION);
  EXPECT_EQ(game->currentLabel(), Game::RACEGAME_TAG);
}

// ---- Pinch zoom, on the touch builds ----

class PinchTest : public DressupTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Pinch listening depends on the version the root reports, so this fixture reports a touch build
  // before any screen is opened.
  std::string rootVersion() const override { return BaseMain::ANDROID_GOOGLE_VERSION; }
  // Gestures whose larger factor is `factor`, on alternate axes.
  void pinch(double factor, int times) {
    for (int i = 0; i < times; ++i) {
      // The second axis gets nine tenths of the factor and the two swap on each turn, so the test
      // fails if the screen reads a fixed axis instead of the larger value.
      const double other = factor * 0.9;
      platform::TransformGestureEvent gesture(platform::TransformGestureEvent::Phase::Update, i % 2 ? factor : other,
                                              i % 2 ? other : factor, 400, 300);
      runtime.stage().dispatchEvent(gesture);
    }
  }
};

TEST_P(PinchTest, PinchingStaysWithinNormalAndZoomScaleOnTheLineBetweenTheTwoPositions) {
  open(GetParam());
  auto dressup = screen();
  ASSERT_TRUE(dressup);
  const double high = dressup->zoomScale();
  pinch(1.5, 1);
  // One gesture moves the scale a fifth of the way to its limited target: for a factor of 1.5 that
  // is 1 + 0.5 / 5 = 1.1 on both screens.
  const double first = 1 + (std::min(1.5, high) - 1) / 5;
  EXPECT_NEAR(body()->scaleX(), first, 1e-9);
  EXPECT_EQ(body()->scaleY(), body()->scaleX());
  double highest = 0;
  // The highest scale is tracked through the whole run, so an overshoot that later settles is
  // caught too. Sixty gestures are ample: closing a fifth of the gap each time leaves less than a
  // hundred-thousandth of it.
  for (int i = 0; i < 60; ++i) {
    pinch(4, 1);
    highest = std::max(highest, body()->scaleX());
  }
  EXPECT_LE(highest, high);
  EXPECT_NEAR(body()->scaleX(), high, 1e-3);
  const platform::Point in = dressup->zoomPoint(), out = dressup->initialPoint();
  // A few gentle pinches bring the scale between the limits, where the position can be tested.
  // With limits 1 and 3, a scale of 2 gives t = 0.5, and the wardrobe's x would be halfway from
  // -166 to -1487.85, at -826.925.
  pinch(0.8, 3);
  const double t = (body()->scaleX() - 1) / (high - 1);
  EXPECT_NEAR(body()->x(), out.x + (in.x - out.x) * t, 1e-9);
  EXPECT_NEAR(body()->y(), out.y + (in.y - out.y) * t, 1e-9);
  // Starts above any scale the body can have, so the first gesture replaces it.
  double lowest = 10;
  for (int i = 0; i < 100; ++i) {
    pinch(0.1, 1);
    lowest = std::min(lowest, body()->scaleX());
  }
  EXPECT_GE(lowest, 1);
  EXPECT_NEAR(body()->x(), out.x, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PinchTest, ::testing::Values("Makeover", "FlowerShop"));

// Counterpart of the pinch tests: the same kind of gesture, sent with the default root version,
// leaves the scale at 1.
TEST_F(WardrobeTest, TheDesktopBuildDoesNotListenForPinches) {
  platform::TransformGestureEvent gesture(platform::TransformGestureEvent::Phase::Update, 2, 2, 400, 300);
  runtime.stage().dispatchEvent(gesture);
  EXPECT_EQ(body()->scaleX(), 1);
}

// ---- Static services ----

TEST(MakeoverConstrain, ClampsToTheBounds) {
  // The rows cover a value below the range, on its lower bound, inside it, above it, and below a
  // range that itself starts under zero.
  for (const auto& [value, low, high, expected] :
       {std::tuple{0.5, 1.0, 3.0, 1.0}, {1.0, 1.0, 3.0, 1.0}, {2.2, 1.0, 3.0, 2.2}, {3.5, 1.0, 3.0, 3.0}, {-4.0, -2.0, 2.0, -2.0}})
    EXPECT_EQ(Makeover::constrain(value, low, high), expected) << value;
}

TEST_F(DressupTest, SyncBodyCopiesFramesAndColoursAndLeavesWhatTheSourceLacks) {
  // The source body is deliberately incomplete: three full layers, and a cat4 made from a clip
  // without a colour child. It exercises both a missing layer and a missing colour.
  library->add(clipDef("PartialBody", 1,
                       {{"look", {key(1, {place("Layer", "cat3"), place("Layer", "over5"), place("Layer", "cat19"),
                                          place("Highlight", "cat4")})}}}));
  auto source = library->createAs<platform::MovieClip>("PartialBody");
  auto target = library->createAs<platform::MovieClip>("FinalBody");
  const auto clip = [](const platform::MovieClip& body, const std::string& name) {
    return platform::childAs<platform::MovieClip>(body, name);
  };
  clip(*source, "cat3")->gotoAndStop(6);
  clip(*clip(*source, "cat3"), "colour")->gotoAndStop(2);
  clip(*source, "over5")->gotoAndStop(9);
  clip(*source, "cat19")->gotoAndStop(1);
  clip(*source, "cat3")->setAlpha(0.5);
  // Both target layers start away from their first frame. Frame 12 must survive because the source
  // has no cat7, while 8 must become 1, the frame of the source's cat4.
  clip(*target, "cat7")->gotoAndStop(12);
  clip(*target, "cat4")->gotoAndStop(8);
  Makeover::syncBody(*source, *target);
  EXPECT_EQ(clip(*target, "cat3")->currentFrame(), 6);
  EXPECT_EQ(clip(*clip(*target, "cat3"), "colour")->currentFrame(), 2);
  EXPECT_EQ(clip(*target, "over5")->currentFrame(), 9);
  EXPECT_EQ(clip(*target, "cat19")->currentFrame(), 1);
  EXPECT_EQ(clip(*target, "cat7")->currentFrame(), 12) << "the source has no cat7";
  EXPECT_EQ(clip(*target, "cat4")->currentFrame(), 1) << "a source layer without colour sets the frame only";
  EXPECT_EQ(clip(*clip(*target, "cat4"), "colour")->currentFrame(), 1);
  EXPECT_EQ(clip(*target, "cat3")->alpha(), 1) << "opacity is not copied";
}

}  // namespace

// The transition clip and its four kinds of animation, on a game clip and transition made in code.

#include "shell/transition.h"

#include "race/race_game.h"
#include "shell/game.h"
#include "shell/shell_test_support.h"
#include "shell/transition_animation.h"

using namespace odelia;
using namespace shell_test;

namespace {

// The position in this list fixes the game's frame: index 0 is frame 1, so a new game clip starts
// on "Titlescreen". "Empty" comes last, on frame 11, and is the one label here that has no
// transition when it is left.
const std::vector<std::string> LABELS = {"Titlescreen",    "RaceGame",       "Credits",       "Facial",
                                          "Haircial",       "Makeover",       "HiddenObjects", "FlowerShop",
                                          "FinalEndScreen", "HiddenObjects2", "Empty"};
// The kind of the "anim" of each transition frame, 1 to 8.
const std::vector<std::string> ANIM_OF_FRAME = {"AnimA", "AnimB", "AnimC", "AnimD", "AnimA", "AnimA", "AnimB", "AnimA"};
constexpr double NEXT_X_IN_ART = 100;

class TransitionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The lengths have to reach the frames the tests wait for. AnimA changes the screen at 27 and
    // hides at 53, AnimB at 71 and 99, AnimC at 8 and 18. AnimD has its middle at 2 and needs one
    // frame more to play on into.
    library->add(clipDef("AnimA", 53, {}, {}, "TransitionAnimA"));
    library->add(clipDef("AnimB", 99, {}, {}, "TransitionAnimB"));
    library->add(clipDef("AnimC", 18, {}, {}, "TransitionAnimC"));
    library->add(clipDef("AnimD", 3, {}, {}, "TransitionAnimD"));
    library->add(boxClip("Deco", ""));
    addGame();
    root = makeRoot();
    runtime.stage().addChild(root);
    // The game comes before the transition, in the library and on the root, so there is already a
    // screen to leave when a test starts a run.
    game = library->createAs<Game>("TestGame");
    root->addChild(game);
    makeTransition(ANIM_OF_FRAME);
  }

  // A transition clip whose frames hold these kinds of animation, in place of the one there is.
  void makeTransition(const std::vector<std::string>& animOfFrame) {
    // The counter gives each clip a symbol name of its own: "TestTransition1" from SetUp, then 2,
    // 3 and so on for tests that call this again. No symbol in the library is defined twice.
    const std::string name = "TestTransition" + std::to_string(++transitionsMade);
    addTransition(name, animOfFrame);
    // The earlier clip leaves the root before the new one is created. On the first call, from
    // SetUp, there is none to remove.
    if (transition) root->removeChild(transition.get());
    transition = library->createAs<FlashTransition>(name);
    root->addChild(transition);
  }

  void addGame() {
    std::vector<platform::Keyframe> keys;
    std::vector<platform::FrameLabel> labels;
    for (size_t i = 0; i < LABELS.size(); ++i) {
      const int frame = static_cast<int>(i) + 1;
      labels.push_back({LABELS[i], frame});
      // Each label gets its own symbol, so screenSymbol() can tell which screen is really shown,
      // apart from the label. "RaceGame" at index 1 becomes frame 2 with the child
      // "Screen_RaceGame".
      library->add(clipDef("Screen_" + LABELS[i], 1, {}, {}, "MenuPanel"));
      keys.push_back(key(frame, {place("Screen_" + LABELS[i], "screen")}));
    }
    library->add(clipDef("TestGame", static_cast<int>(LABELS.size()), {{"screens", keys}}, labels, "Game"));
  }

  // Eight frames: each its "anim", a next button (none on frame 6), a games button, a "UI" and a
  // "deco_clip" decoration; the six thumbnails on the odd frames.
  void addTransition(const std::string& name, const std::vector<std::string>& animOfFrame) {
    std::vector<platform::Keyframe> anims, nexts, thumbKeys;
    for (int frame = 1; frame <= 8; ++frame) {
      anims.push_back(key(frame, {place(animOfFrame[frame - 1], "anim")}));
      const auto next = place("MovieButton", "next_button", NEXT_X_IN_ART, 500);
      // A key lasts until the next one in its layer, as the single key of the "standard" layer
      // shows. Frame 6 therefore needs an empty key; without it the button of frame 5 would stay.
      nexts.push_back(key(frame, frame == 6 ? std::vector<platform::Placement>{} : std::vector{next}));
    }
    std::vector<platform::Placement> thumbs;
    for (int i = 1; i <= 6; ++i) thumbs.push_back(place("MovieButton", "thumb" + std::to_string(i), 60.0 * i, 100));
    // The even frames get an empty key for the same reason: it takes away the thumbnails of the
    // odd frame before.
    for (int frame = 1; frame <= 8; ++frame)
      thumbKeys.push_back(key(frame, frame % 2 ? thumbs : std::vector<platform::Placement>{}));
    library->add(clipDef(name, 8,
                         {{"anim", anims},
                          {"next", nexts},
                          {"standard",
                           {key(1, {place("MovieButton", "games_button", 700, 60), place("Deco", "UI", 400, 300),
                                    place("Deco", "deco_clip", 200, 300)})}},
                          {"thumbs", thumbKeys}},
                         {}, "FlashTransition"));
  }

  std::string label() const { return game->currentLabel(); }
  int animFrame() const { return transition->animation()->currentFrame(); }
  // Ticks until the animation shows the frame (at most a few seconds of them).
  void untilAnimFrame(int frame) {
    // The frame is tested before each tick, so nothing is played if it is already showing. A
    // failed assertion ends just this helper and not the calling test, whose later checks still
    // run.
    for (int i = 0; i < 200 && animFrame() != frame; ++i) ticks();
    ASSERT_EQ(animFrame(), frame);
  }
  std::string screenSymbol() const { return platform::childAs<platform::MovieClip>(*game, "screen")->symbol()->name; }
  // Gives null on a frame without the button, which is frame 6 here, so a test may use it to check
  // that the button is missing.
  std::shared_ptr<MovieButton> nextButton() const {
    return platform::childAs<MovieButton>(*transition, FlashTransition::NEXT_BUTTON);
  }
  platform::DisplayObjectPtr child(const std::string& name) const { return transition->getChildByName(name); }

  std::shared_ptr<CountingRoot> root;
  std::shared_ptr<Game> game;
  std::shared_ptr<FlashTransition> transition;
  int transitionsMade = 0;
};

TEST(TransitionFrames, TheScreenBeingLeftChoosesTheFrame) {
  struct Case {
    const char* leaving;
    std::optional<int> variant;
    std::optional<int> frame;
  };
  // Leaving the title or the race, the variant is the frame: 7 gives 7, 2 gives 2 and 8 gives 8.
  // The other rows have a fixed frame whatever their variant, such as Credits with 4, which gives
  // 1. "Empty" gives no frame at all, which means no transition.
  const Case cases[] = {{"Titlescreen", 7, 7},    {"RaceGame", 2, 2},
                        {"RaceGame", 8, 8},       {"Credits", 4, 1},
                        {"FlowerShop", 3, 1},     {"FinalEndScreen", std::nullopt, 1},
                        {"Facial", 1, 3},         {"Haircial", std::nullopt, 4},
                        {"Makeover", 2, 5},       {"HiddenObjects", 1, 6},
                        {"HiddenObjects2", 1, 6}, {"Empty", 1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(FlashTransition::frameFor(c.leaving, c.variant), c.frame) << c.leaving;
}

TEST_F(TransitionTest, IntoTheRaceTheScreenWaitsForTheNextButtonAndTheGoFrame) {
  ASSERT_FALSE(transition->visible());
  // Leaving the title with variant 7 takes frame 7, whose animation is AnimB with 99 frames. The
  // next button and the decoration start at scale 0 and "UI" at 3; all three settle at 1 after the
  // middle and go back once the button is clicked.
  Transition::start(Game::RACEGAME_TAG, 7);
  EXPECT_EQ(transition->currentFrame(), 7);
  EXPECT_TRUE(transition->visible());
  EXPECT_EQ(nextButton()->scaleX(), 0);
  EXPECT_EQ(child("UI")->scaleX(), 3);
  EXPECT_EQ(child("deco_clip")->scaleY(), 0);
  EXPECT_EQ(label(), "Titlescreen") << "the screen changes at the middle";
  untilAnimFrame(71);
  EXPECT_EQ(label(), "RaceGame");
  EXPECT_EQ(screenSymbol(), "Screen_RaceGame");
  EXPECT_FALSE(RaceGame::gogo());
  seconds(0.5);
  EXPECT_EQ(nextButton()->scaleX(), 1);
  EXPECT_EQ(child("UI")->scaleX(), 1);
  EXPECT_EQ(child("deco_clip")->scaleY(), 1);
  seconds(3);
  EXPECT_EQ(animFrame(), 71) << "it waits for the next button";
  click(*nextButton());
  seconds(0.5);
  EXPECT_EQ(nextButton()->scaleX(), 0);
  EXPECT_EQ(child("UI")->scaleX(), 3);
  EXPECT_EQ(child("deco_clip")->scaleY(), 0);
  // The flag is checked on both sides of its change: still off on frame 82 and on after one more
  // tick. This keeps the race from starting while the transition still covers it.
  untilAnimFrame(82);
  EXPECT_FALSE(RaceGame::gogo());
  ticks();
  EXPECT_TRUE(RaceGame::gogo());
  untilAnimFrame(99);
  EXPECT_FALSE(transition->visible());
}

TEST_F(TransitionTest, KindAHoldsTheRaceOnlyWhenItLeadsThere) {
  game->gotoAndStop(Game::FLOWERSHOP_TAG);
  Transition::start(Game::RACEGAME_TAG);
  EXPECT_EQ(transition->currentFrame(), 1);
  // Switched on beforehand so that finding it off at frame 27 proves the transition cleared it.
  RaceGo::set(true);
  untilAnimFrame(27);
  EXPECT_FALSE(RaceGame::gogo());
  seconds(0.5);
  click(*nextButton());
  untilAnimFrame(38);
  EXPECT_TRUE(RaceGame::gogo());

  game->gotoAndStop(Game::CREDITS_TAG);
  // The opposite start value: off beforehand, so that a transition which wrongly released the race
  // at frame 38 would show up.
  RaceGo::set(false);
  Transition::start(Game::TITLESCREEN_TAG, 4);
  EXPECT_EQ(transition->currentFrame(), 1) << "leaving the credits always takes frame 1";
  untilAnimFrame(27);
  EXPECT_EQ(label(), "Titlescreen");
  seconds(0.5);
  click(*nextButton());
  untilAnimFrame(38);
  EXPECT_FALSE(RaceGame::gogo()) << "away from the race the go flag is left alone";
  untilAnimFrame(53);
  EXPECT_FALSE(transition->visible());
}

TEST_F(TransitionTest, KindCHidesTenFramesAfterItsMiddleAndItsLaterPassesKeepTheScreen) {
  game->gotoAndStop(Game::FACIAL_TAG);
  Transition::start(Game::HIDDENOBJECTS2_TAG);
  EXPECT_EQ(transition->currentFrame(), 3);
  untilAnimFrame(8);
  EXPECT_EQ(label(), "HiddenObjects2");
  untilAnimFrame(18);
  EXPECT_FALSE(transition->visible()) << "without waiting for the next button";
  game->gotoAndStop(Game::HAIRCIAL_TAG);  // a direct move, as the search scenes make
  // The hidden animation goes on looping. Waiting for frame 1 and then 8 makes it pass its middle
  // a second time, where a repeated change would send the game back to "HiddenObjects2".
  untilAnimFrame(1);
  untilAnimFrame(8);
  EXPECT_EQ(label(), "Haircial");
  EXPECT_FALSE(transition->visible());
}

TEST_F(TransitionTest, KindDStaysShownAfterPlayingOut) {
  game->gotoAndStop(Game::HAIRCIAL_TAG);
  Transition::start(Game::MAKEOVER_TAG);
  EXPECT_EQ(transition->currentFrame(), 4);
  // AnimD has three frames and stops at 2 to wait. After the click it plays 3, wraps round to 1
  // and rests there, with the transition still visible.
  untilAnimFrame(2);
  EXPECT_EQ(label(), "Makeover");
  seconds(1);
  EXPECT_EQ(animFrame(), 2);
  click(*nextButton());
  seconds(1);
  EXPECT_EQ(animFrame(), 1) << "played on and back to its stop";
  EXPECT_TRUE(transition->visible());
  EXPECT_EQ(nextButton()->scaleX(), 0);
}

TEST_F(TransitionTest, AFrameWithoutANextButtonPlaysOnByItself) {
  struct Case {
    const char* kind;
    int middle;
    bool hidesAtTheEnd;
  };
  // AnimC is left out because it does not wait for the button on any frame. The other kinds would
  // wait at their middle, and with no button on the frame nothing could release them.
  for (const Case c : {Case{"AnimA", 27, true}, Case{"AnimB", 71, true}, Case{"AnimD", 2, false}}) {
    SCOPED_TRACE(c.kind);
    std::vector<std::string> animOfFrame = ANIM_OF_FRAME;
    // Index 5 is frame 6, the one reached by leaving "HiddenObjects" and the one without a next
    // button.
    animOfFrame[5] = c.kind;
    makeTransition(animOfFrame);
    game->gotoAndStop(Game::HIDDENOBJECTS_TAG);
    Transition::start(Game::FACIAL_TAG);
    ASSERT_EQ(transition->currentFrame(), 6);
    ASSERT_FALSE(nextButton());
    untilAnimFrame(c.middle);
    EXPECT_EQ(label(), "Facial");
    seconds(4);
    EXPECT_EQ(transition->visible(), !c.hidesAtTheEnd);
    EXPECT_EQ(animFrame(), 1) << "played out past its middle";
    EXPECT_NE(transition->phase(), FlashTransition::Phase::Waiting);
  }
}

TEST_F(TransitionTest, ANextReleasedBeforeTheThumbnailsPulseLeavesThemShrunk) {
  game->gotoAndStop(Game::MAKEOVER_TAG);
  Transition::start(Game::FLOWERSHOP_TAG);
  ASSERT_EQ(transition->currentFrame(), 5);
  untilAnimFrame(27);
  // Six ticks after the middle the button can already be hit, but the thumbnails have not begun to
  // grow. The click must cancel that growth, or they would appear while the transition plays out.
  ticks(6);
  click(*nextButton());
  seconds(0.8);
  ASSERT_TRUE(transition->visible()) << "still playing out";
  for (const auto& thumb : transition->thumbs()) EXPECT_EQ(thumb->scaleX(), 0) << thumb->name();
}

TEST_F(TransitionTest, ARepeatedStartBeforeTheMiddleChangesNothing) {
  Transition::start(Game::RACEGAME_TAG, 7);
  ticks(5);
  Transition::start(Game::RACEGAME_TAG, 7);
  ticks(2);
  Transition::start(Game::CREDITS_TAG, 1);
  EXPECT_EQ(transition->currentFrame(), 7);
  // From frame 1, five and then two ticks lead to frame 8. Had the second start begun the
  // animation again, it would be at 3. The third start names another screen, and the later label
  // check shows that it was ignored too.
  EXPECT_EQ(animFrame(), 8) << "the animation was not restarted";
  untilAnimFrame(71);
  EXPECT_EQ(label(), "RaceGame");
  seconds(1.5);
  for (const auto& thumb : transition->thumbs()) {
    EXPECT_TRUE(thumb->visible()) << thumb->name();
    EXPECT_GT(thumb->scaleX(), 0.85) << thumb->name();
  }
}

TEST_F(TransitionTest, ThumbnailsStopAndGoWithTheirRun) {
  game->gotoAndStop(Game::FACIAL_TAG);
  Transition::start(Game::HIDDENOBJECTS2_TAG);
  ASSERT_EQ(transition->currentFrame(), 3);
  // Weak pointers, so that the test does not itself keep the thumbnails alive and the check for
  // their release at the end means something.
  std::vector<std::weak_ptr<MovieButton>> frameThreeThumbs;
  for (const auto& thumb : transition->thumbs()) frameThreeThumbs.push_back(thumb);
  untilAnimFrame(18);
  ASSERT_FALSE(transition->visible());
  // They pulse while a run is shown, so an equal scale one second later proves the pulse has
  // stopped.
  const double scaleAtTheEnd = frameThreeThumbs[0].lock()->scaleX();
  seconds(1);
  EXPECT_EQ(frameThreeThumbs[0].lock()->scaleX(), scaleAtTheEnd) << "a hidden transition's thumbnails rest";

  game->gotoAndStop(Game::HAIRCIAL_TAG);
  Transition::start(Game::MAKEOVER_TAG);
  ASSERT_EQ(transition->currentFrame(), 4);
  ticks();
  for (const auto& thumb : frameThreeThumbs) EXPECT_TRUE(thumb.expired()) << "freed with the frame that showed them";
}

TEST_F(TransitionTest, OnFrameFiveTheNextButtonStandsFurtherRight) {
  game->gotoAndStop(Game::MAKEOVER_TAG);
  Transition::start(Game::FLOWERSHOP_TAG);
  ASSERT_EQ(transition->currentFrame(), 5);
  EXPECT_EQ(nextButton()->x(), NEXT_X_IN_ART + FlashTransition::NEXT_SHIFT);
}

TEST_F(TransitionTest, ThumbnailsPreparedWhenTheClipWasCreatedStayHidden) {
  // The clip is created on frame 1, which has thumbnails, and leaving the credits also takes frame
  // 1. The run therefore starts without a change of frame, on thumbnails prepared before it. After
  // the same 1.5 seconds those of a race run are visible.
  auto thumbs = transition->thumbs();
  for (const auto& thumb : thumbs) ASSERT_TRUE(thumb->visible() && thumb->clickFunction);
  game->gotoAndStop(Game::CREDITS_TAG);
  Transition::start(Game::TITLESCREEN_TAG);
  untilAnimFrame(27);
  seconds(1.5);
  for (const auto& thumb : thumbs) EXPECT_FALSE(thumb->visible());
}

TEST_F(TransitionTest, ALabelWithoutATransitionStartsNothing) {
  game->gotoAndStop(Game::EMPTY_TAG);
  Transition::start(Game::RACEGAME_TAG, 7);
  EXPECT_FALSE(transition->visible());
  EXPECT_EQ(transition->currentFrame(), 1);
  // Forty ticks go past frame 27, the middle of the animation on frame 1, so a run started by
  // mistake would have changed the label by then.
  ticks(40);
  EXPECT_EQ(label(), "Empty");
}

}  // namespace

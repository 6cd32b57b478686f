// The title and credits screens on a game clip made in code, with a transition that records
// where it is sent and moves the game clip at once.

#include "core/const.h"
#include "platform/os/url.h"
#include "shell/credits.h"
#include "shell/game.h"
#include "shell/mission_markers.h"
#include "shell/shell_test_support.h"
#include "shell/titlescreen.h"
#include "shell/transition.h"

using namespace odelia;
using namespace shell_test;

namespace {

// The entry is stored before the base class acts, so a call is on record even if the move changes
// nothing.
class RecordingTransition : public Transition {
 public:
  void startAnimation(const std::string& tag, std::optional<int> variant) override {
    calls.emplace_back(tag, variant);
    // The base class does the actual move of the game clip. Without this call the list would still
    // fill, but the label checks made right after a click would fail.
    Transition::startAnimation(tag, variant);
  }
  std::vector<std::pair<std::string, std::optional<int>>> calls;
};

// Listed in the order they pop in: the logo starts first and the play button finishes last. The
// same list names the placements and drives the loops over all five.
const char* const POPPED[] = {"logo_button", "games_button", "credits_button", "music_button", "play_button"};

class TitleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::vector<platform::Placement> titleButtons;
    // The centres lie at x = 100, 240, 380, 520 and 660. With boxes 40 wide, 100 pixels stay free
    // between neighbours, so a click can hit just one button.
    for (int i = 0; i < 5; ++i) titleButtons.push_back(place("MovieButton", POPPED[i], 100.0 + 140 * i, 300));
    library->add(clipDef("Title", 1, {{"main", {key(1, titleButtons)}}}, {}, "Titlescreen"));
    library->add(clipDef(
        "CreditsScreen", 1,
        {{"main",
          {key(1, {place("MovieButton", "idea_button", 300, 300), place("MovieButton", "back_button", 500, 300)})}}},
        {}, "Credits"));
    library->add(clipDef("Other", 1, {}));
    // Frames 1 to 3 name their child "screen", while frame 4 names it "race". onScreen() therefore
    // works on the first three frames and must not be used once the game shows "RaceGame".
    library->add(clipDef("TestGame", 4,
                         {{"screens",
                           {key(1, {place("Title", "screen")}), key(2, {place("Other", "screen")}),
                            key(3, {place("CreditsScreen", "screen")}), key(4, {place("Other", "race")})}}},
                         {{"Titlescreen", 1}, {"Makeover", 2}, {"Credits", 3}, {"RaceGame", 4}}, "Game"));
    root = makeRoot();
    runtime.stage().addChild(root);
    game = library->createAs<Game>("TestGame");
    root->addChild(game);
    transition = std::make_shared<RecordingTransition>();
    // An object made with make_shared has not gone through the library, so its construct() is
    // called by hand, as makeRoot() does for the root.
    transition->construct();
    root->addChild(transition);
  }
  // Looks the child up again on each call, because a change of the game's frame brings in another
  // screen with buttons of its own.
  platform::DisplayObjectPtr onScreen(const std::string& name) {
    return platform::childAs<platform::DisplayObjectContainer>(*game, "screen")->getChildByName(name);
  }

  std::shared_ptr<CountingRoot> root;
  std::shared_ptr<Game> game;
  std::shared_ptr<RecordingTransition> transition;
};

TEST_F(TitleTest, TheButtonsPopInOneAfterAnother) {
  for (const char* name : POPPED) EXPECT_EQ(onScreen(name)->scaleX(), 0) << name;
  // The checks fall at 0.5, 1.05, 2.1 and 2.25 seconds. The logo is full size by the second, the
  // music button by the third, and the play button between the third and the fourth.
  seconds(0.5);
  EXPECT_EQ(onScreen("logo_button")->scaleX(), 0);
  seconds(0.55);
  EXPECT_DOUBLE_EQ(onScreen("logo_button")->scaleX(), 1);
  EXPECT_EQ(onScreen("play_button")->scaleX(), 0);
  seconds(1.05);
  EXPECT_LT(onScreen("play_button")->scaleX(), 1);
  EXPECT_DOUBLE_EQ(onScreen("music_button")->scaleY(), 1);
  seconds(0.15);
  for (const char* name : POPPED) EXPECT_DOUBLE_EQ(onScreen(name)->scaleY(), 1) << name;
}

TEST_F(TitleTest, ThePlayButtonLeadsToTheRaceOrWithSkipFacialToTheWardrobe) {
  // 2.3 seconds is just past the 2.25 at which all buttons are known to be full size. A button
  // still at scale 0 has no area for the pointer to hit.
  seconds(2.3);
  click(*onScreen("play_button"));
  EXPECT_EQ(game->currentLabel(), "RaceGame");
  game->gotoAndStop(Game::TITLESCREEN_TAG);
  Const::values().SKIP_FACIAL = true;
  // Coming back to the title starts the pop-in again, so the full wait is needed a second time.
  seconds(2.3);
  click(*onScreen("play_button"));
  EXPECT_EQ(game->currentLabel(), "Makeover");
  using Call = std::pair<std::string, std::optional<int>>;
  EXPECT_EQ(transition->calls, (std::vector<Call>{{"RaceGame", 7}, {"Makeover", 1}}));
}

TEST_F(TitleTest, CreditsOpenWhilePoppingInAndLeadBackToAFreshPopIn) {
  // At this moment the button is still growing but already large enough to be hit. The assertion
  // keeps the test honest if the timing changes.
  seconds(1.2);
  ASSERT_LT(onScreen("credits_button")->scaleX(), 1);
  click(*onScreen("credits_button"));
  ASSERT_EQ(game->currentLabel(), "Credits");
  std::vector<std::string> opened;
  Const::values().GROWN_UPS_GATE = false;  // the gate in front has tests of its own
  auto previous = platform::setUrlOpener([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  click(*onScreen("idea_button"));
  // The opener holds a reference to the local list, so it is taken out as soon as the click is
  // done and cannot outlive the list.
  platform::setUrlOpener(previous);
  EXPECT_EQ(opened, std::vector<std::string>{Const::values().STUDIO_SITE});
  click(*onScreen("back_button"));
  EXPECT_EQ(game->currentLabel(), "Titlescreen");
  EXPECT_EQ(transition->calls.back().first, "Titlescreen");
  EXPECT_FALSE(transition->calls.back().second) << "the credits leave without a variant: always frame 1";
  for (const char* name : POPPED) EXPECT_EQ(onScreen(name)->scaleX(), 0) << name;
}

TEST_F(TitleTest, TheGameStartsWithItsProgressStateAndTheMusicLooping) {
  EXPECT_EQ(Game::singleton(), game);
  EXPECT_EQ(game->currentLabel(), "Titlescreen");
  EXPECT_FALSE(game->isPlaying());
  EXPECT_EQ(game->currentMission(), 1);
  EXPECT_EQ(game->TotalMoney(), 0);
  EXPECT_EQ(game->requiredQItems(), (std::array<int, 5>{0, 3, 3, 3, 3}));
  for (int frame : game->makeoverCats()) EXPECT_EQ(frame, 20);
  auto& sounds = SoundList::singleton();
  const std::vector<std::pair<std::string, double>> music = {{"Music", 0}, {"Music2", 0}, {"Music3", 0.2}};
  for (const auto& [name, volume] : music) {
    EXPECT_TRUE(sounds.getSound(name)->isLoop) << name;
    EXPECT_DOUBLE_EQ(sounds.getSound(name)->volume(), volume) << name;
  }
}

TEST_F(TitleTest, EnteringFramesThreeSixAndTenAsksForAnAdvert) {
  library->add(clipDef("Long", 10, {}, {}, "Game"));
  auto longGame = library->createAs<Game>("Long");
  root->addChild(longGame);
  // The loop starts at 2 because the clip is created on frame 1. The count covers the whole test,
  // so a request from frame 1 or from the fixture's own game would make it exceed 3.
  for (int frame = 2; frame <= 10; ++frame) longGame->gotoAndStop(frame);
  EXPECT_EQ(root->adverts, 3);
}

TEST_F(TitleTest, MissionMarkersShowTheCurrentMission) {
  library->add(clipDef("Picture", 5, {}, {}, "MissionPicture"));
  library->add(clipDef("Marker", 2, {}, {}, "MissionMarker"));
  std::vector<platform::Placement> markers = {place("Picture", "picture")};
  for (int k = 1; k <= 5; ++k)
    markers.push_back(placeWith("Marker", "marker" + std::to_string(k), {{"mission", static_cast<double>(k)}}));
  library->add(clipDef("Journey", 1, {{"main", {key(1, markers)}}}));
  // Set before the journey is shown, so the clips find mission 5 when they are created. The
  // picture's frame is the mission's number; a marker shows frame 2 for the current mission and
  // frame 1 otherwise.
  game->setCurrentMission(5);
  auto journey = show<platform::DisplayObjectContainer>("Journey");
  ticks();
  EXPECT_EQ(platform::childAs<platform::MovieClip>(*journey, "picture")->currentFrame(), 5);
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(platform::childAs<platform::MovieClip>(*journey, "marker" + std::to_string(k))->currentFrame(),
              k == 5 ? 2 : 1);
}

}  // namespace

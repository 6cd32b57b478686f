// Play by keyboard on the game's own artwork, through the real input path: the title, the
// transition, the race's pop-ups and its pause menu, and the grown-ups' gate.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/const.h"
#include "core/grown_ups_gate.h"
#include "core/keyboard_focus.h"
#include "platform/app/key_names.h"
#include "platform/os/url.h"
#include "race/pause_game_message.h"
#include "race/player.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game_run.h"
#include "shell/pause_overlay.h"
#include "shell/preloader_splash.h"
#include "shell/titlescreen.h"
#include "support/link_recorder.h"

using namespace odelia;
using namespace shell_test;

namespace {

// The set is compared whole with what Tab visits, so a button that is left out and a stray one
// both fail. Its size, eleven, is also the number of Tabs pressed.
const std::set<std::string> TITLE_BUTTONS = {"logo_button", "music_button", "games_button", "credits_button",
                                             "play_button", "thumb1",       "thumb2",       "thumb3",
                                             "thumb4",      "thumb5",       "thumb6"};
// Compared whole as well: a race button still reachable behind the open menu would be one name too
// many.
const std::set<std::string> PAUSE_MENU_BUTTONS = {PauseGameMessage::RESUME_BUTTON, PauseGameMessage::REPLAY_BUTTON,
                                                  PauseGameMessage::MORE_GAMES_BUTTON, MenuPanel::LOGO_BUTTON};

// Sends keys through the runtime's input queue and reads the result from the focus layer on the
// stage. No helper sets the focus itself, so a test gets to a button only by the Tabs a player
// would press.
class KeyboardRun : public GameRun {
 protected:
  // Leaves the key held until the matching keyUp, which is how the tests hold Shift, steer the car
  // and press the gate's button for a while.
  void keyDown(const std::string& name) { keyEvent(platform::InputEvent::Kind::KeyDown, name); }
  void keyUp(const std::string& name) { keyEvent(platform::InputEvent::Kind::KeyUp, name); }
  void key(const std::string& name) {
    keyDown(name);
    keyUp(name);
  }

  // Looks the layer up afresh on each call and gives null while the stage has none, so callers
  // check before they use it.
  std::shared_ptr<KeyboardFocus> layer() {
    return std::dynamic_pointer_cast<KeyboardFocus>(runtime.stage().getChildByName(KeyboardFocus::NAME));
  }
  // An empty name has three causes: no layer, no focus, or a focus whose ring is hidden. The tests
  // read it as "no ring to be seen".
  std::string focusedName() {
    auto focused = layer() ? layer()->focused() : nullptr;
    return focused && layer()->ringShown() ? focused->name() : "";
  }
  // The names Tab goes through in one round and a bit.
  std::set<std::string> tabRound(int tabs) {
    std::set<std::string> seen;
    for (int i = 0; i < tabs; ++i) {
      key("TAB");
      // A Tab that shows no ring adds the empty name, which then spoils a comparison with a set of
      // buttons. Buttons visited twice count once, so more Tabs than buttons do no harm.
      seen.insert(focusedName());
    }
    return seen;
  }
  // Presses nothing if the focus is already there, and gives up after 20 Tabs, well over one round
  // of the title's eleven buttons. The assertion ends only this helper; the calling test runs on
  // with the failure noted.
  void tabTo(const std::string& name) {
    for (int i = 0; i < 20 && focusedName() != name; ++i) key("TAB");
    ASSERT_EQ(focusedName(), name);
  }
  // The ring is shown on top of everything and round the focused button.
  void expectRingRoundTheFocus() {
    auto ring = layer() ? layer()->getChildByName(KeyboardFocus::RING) : nullptr;
    ASSERT_TRUE(ring && layer()->focused());
    EXPECT_TRUE(ring->visible());
    // Later children are drawn over earlier ones, so the last child is the topmost.
    EXPECT_EQ(runtime.stage().getChildAt(runtime.stage().numChildren() - 1), layer()) << "the ring is on top";
    const platform::Rect ringBounds = ring->getBounds(&runtime.stage());
    const platform::Rect button = layer()->focused()->getBounds(&runtime.stage());
    // Tests two opposite corners of the button, the far one taken one unit inside, because a point
    // on a rectangle's right or bottom edge does not count as contained.
    EXPECT_TRUE(ringBounds.contains({button.x, button.y}) &&
                ringBounds.contains({button.x + button.width - 1, button.y + button.height - 1}))
        << focusedName();
    // Keeps a ring round something much larger from passing: for a button 100 wide the ring must
    // stay under 150.
    EXPECT_LT(ringBounds.width, button.width * 1.5) << "snug round " << focusedName();
  }
  // Counts the menus among the race screen's direct children, so it may be called only while the
  // race is the current screen.
  int pauseMenus() {
    int open = 0;
    for (const auto& child : screen<RaceGame>()->children())
      open += dynamic_cast<PauseGameMessage*>(child.get()) ? 1 : 0;
    return open;
  }

  testing_support::LinkRecorder links_;
  // A reference into the recorder above. Members are built in the order they are declared, so the
  // recorder has to stay first.
  std::vector<std::string>& opened = links_.opened;

 private:
  void keyEvent(platform::InputEvent::Kind kind, const std::string& name) {
    const auto code = platform::keyCodeForName(name);
    // Stops on an unknown name before the code is dereferenced below.
    ASSERT_TRUE(code) << name;
    runtime.input().queue(platform::InputEvent::key(kind, *code));
    // The queued event takes effect when the runtime ticks, so a test can look at the outcome as
    // soon as the helper returns.
    ticks();
  }
};

TEST_F(KeyboardRun, ThePreloadersPlayButtonByKeyboard) {
  start();
  until([&] { return find(PreloaderSplash::PLAY_BUTTON) != nullptr; }, "the preloader's play button");
  seconds(0.5);
  tabTo(PreloaderSplash::PLAY_BUTTON);
  expectRingRoundTheFocus();
  key("ENTER");
  ASSERT_TRUE(game());
  EXPECT_EQ(label(), "Titlescreen");
}

TEST_F(KeyboardRun, TabReachesEveryTitleButtonAndTheRingFollows) {
  start("Titlescreen");
  seconds(2.3);
  EXPECT_EQ(focusedName(), "") << "no ring before a key asks for it";
  // Eleven Tabs for eleven buttons: one visited twice would leave another out, so this also proves
  // that a round has no repeats.
  EXPECT_EQ(tabRound(static_cast<int>(TITLE_BUTTONS.size())), TITLE_BUTTONS);
  expectRingRoundTheFocus();
  // Tab and Shift+Tab are opposite steps; the arrows go to the neighbour on their side.
  key("TAB");
  const std::string after = focusedName();
  // Shift stays down while Tab is pressed and released. From the remembered button the focus steps
  // back one, and the plain Tab brings it forward again.
  keyDown("SHIFT");
  key("TAB");
  keyUp("SHIFT");
  key("TAB");
  EXPECT_EQ(focusedName(), after);
  // Starts from a known button, so that the neighbours to the right and left can be named.
  tabTo("logo_button");
  key("RIGHT");
  EXPECT_EQ(focusedName(), "music_button");
  key("RIGHT");
  EXPECT_EQ(focusedName(), "games_button");
  key("LEFT");
  EXPECT_EQ(focusedName(), "music_button");
  // The pointer takes over again.
  moveTo({400, 300});
  EXPECT_EQ(focusedName(), "");
}

TEST_F(KeyboardRun, EnterAndSpacePressLikeAClick) {
  start("Titlescreen");
  seconds(2.3);
  tabTo("music_button");
  auto music = std::dynamic_pointer_cast<MovieButtonCheck>(layer()->focused());
  ASSERT_TRUE(music);
  // The music may start on or off, so the test checks for a change and not for a fixed state.
  const bool wasOn = music->checked();
  key("SPACE");
  EXPECT_NE(music->checked(), wasOn) << "Space switched the music";
  tabTo("play_button");
  auto play = layer()->focused();
  keyDown("ENTER");
  // The window loses the keyboard between the key's down and up. The press must be dropped, with
  // the button back on its normal face, and the late key-up must not count as a click.
  runtime.input().queue(platform::InputEvent::plain(platform::InputEvent::Kind::FocusLost));
  ticks();
  keyUp("ENTER");
  EXPECT_FALSE(transition()->visible()) << "a press the window lost the keyboard in does not click";
  EXPECT_EQ(play->currentFrame(), play->normalFrameNumber);
  // The keyboard comes back before the second press, which runs to its end.
  runtime.input().queue(platform::InputEvent::plain(platform::InputEvent::Kind::FocusGained));
  keyDown("ENTER");
  EXPECT_EQ(play->currentFrame(), play->clickFrameNumber) << "the pressed face while the key is down";
  keyDown("ENTER");  // the key's repeat
  EXPECT_FALSE(transition()->visible()) << "nothing happens before the key comes up";
  keyUp("ENTER");
  EXPECT_TRUE(transition()->visible()) << "play leads on";
}

TEST_F(KeyboardRun, TheJourneyIntoTheRaceAndItsPauseMenuByKeyboardOnly) {
  start("Titlescreen");
  seconds(2.3);
  tabTo("play_button");
  key("ENTER");
  // The label changes while the transition still covers the screen, so the race is there before
  // its buttons can be used.
  until([&] { return label() == "RaceGame"; }, "the race behind the transition");
  seconds(0.6);
  tabTo(FlashTransition::NEXT_BUTTON);
  expectRingRoundTheFocus();
  key("ENTER");
  until([&] { return !transition()->visible(); }, "the transition to go");

  auto race = screen<RaceGame>();
  // The hint holds the race through isPaused2; the pause menu's own state is read from isPaused
  // further down.
  until([&] { return race->isPaused2(); }, "the race's hint");
  seconds(0.3);
  tabTo("resumeHint");
  key("ENTER");
  until([&] { return !race->isPaused2(); }, "the hint to let the race go");

  // The arrows steer the running race and leave the focus alone.
  tabTo(RaceGame::PAUSE_BUTTON);
  // A smaller y is higher on the screen, so the car has answered once its y drops below this one.
  const double y = race->worldGame()->player()->y();
  keyDown("UP");  // the car starts on the lower kerb, and answers once it has driven in
  until([&] { return race->worldGame()->player()->y() < y; }, "the car to steer");
  keyUp("UP");
  EXPECT_EQ(focusedName(), RaceGame::PAUSE_BUTTON);

  key("P");
  ticks();
  ASSERT_EQ(pauseMenus(), 1) << "P pauses";
  // Six Tabs over four buttons go round once and half again, which would bring up a race button if
  // the focus could leave the menu.
  EXPECT_EQ(tabRound(6), PAUSE_MENU_BUTTONS) << "the menu's buttons, and only those";
  key("P");
  ticks();
  EXPECT_EQ(pauseMenus(), 0) << "P resumes";
  EXPECT_FALSE(race->isPaused());

  tabTo(RaceGame::PAUSE_BUTTON);
  key("ENTER");
  ticks();
  ASSERT_EQ(pauseMenus(), 1) << "Enter on the pause button";
  key("ESCAPE");
  ticks();
  EXPECT_EQ(pauseMenus(), 0) << "Escape presses the menu's resume button";
  EXPECT_FALSE(race->isPaused());
}

TEST_F(KeyboardRun, TheCareScreensPauseOverlayByKeyboard) {
  start("Facial");
  seconds(1);
  auto overlay = find(PauseOverlay::PAUSE_POP_UP);
  ASSERT_TRUE(overlay);
  tabTo(PauseOverlay::PAUSE_BUTTON);
  key("ENTER");
  seconds(2);  // the panel has dropped in and its buttons have popped in
  ASSERT_TRUE(overlay->visible());
  // Taken as a set once and then asked for single names: the three panel buttons must be in it and
  // the covered pause button must not.
  const std::set<std::string> panelButtons = tabRound(4);
  for (const char* name : {PauseOverlay::RESUME_BUTTON, PauseOverlay::MORE_GAMES_BUTTON, PauseOverlay::LOGO_BUTTON})
    EXPECT_TRUE(panelButtons.count(name)) << name;
  EXPECT_FALSE(panelButtons.count(PauseOverlay::PAUSE_BUTTON)) << "the veil covers the screen's buttons";
  key("ESCAPE");
  seconds(1.2);
  EXPECT_FALSE(overlay->visible()) << "Escape presses the panel's resume button";
  EXPECT_EQ(focusedName(), PauseOverlay::PAUSE_BUTTON) << "the focus comes back to the pause button";
}

TEST_F(KeyboardRun, TheGateByKeyboardHoldsWithEnterAndClosesWithEscape) {
  start("Titlescreen");
  seconds(2.3);
  tabTo(MenuPanel::GAMES_BUTTON);
  key("ENTER");
  ASSERT_TRUE(GrownUpsGate::shown(runtime.stage()));
  EXPECT_EQ(tabRound(3), (std::set<std::string>{"holdButton", "closeButton"})) << "only the gate's buttons";
  key("ESCAPE");
  EXPECT_FALSE(GrownUpsGate::shown(runtime.stage()));

  key("ENTER");  // the focus is back on the more-games button
  ASSERT_TRUE(GrownUpsGate::shown(runtime.stage()));
  tabTo("holdButton");
  // Each tap has its own key-up, so ten of them must not add up to one long hold.
  for (int tap = 0; tap < 10; ++tap) key("ENTER");
  keyDown("SPACE");
  seconds(2);
  keyUp("SPACE");
  // Waits on after the release, so that a link opened late would still be noticed.
  seconds(2);
  EXPECT_TRUE(opened.empty()) << "taps and a short hold open nothing";
  keyDown("ENTER");
  // The link must go out while the key is still down. Comparing with a list of one entry also
  // shows that it went out once.
  ticks(GrownUpsGate::HOLD_FRAMES);
  EXPECT_EQ(opened, std::vector<std::string>{Const::values().DEVELOPER_PAGE});
  keyUp("ENTER");
  EXPECT_FALSE(GrownUpsGate::shown(runtime.stage()));
}

}  // namespace

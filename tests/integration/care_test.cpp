// The facial and the hair care on the game's own artwork, played through the real input path by
// a child-like player: every tool from the first to the end of the screen, leaving early, and the
// pause overlay with a tool in use.

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>

#include "care/care_screen.h"
#include "care/care_tools.h"
#include "core/input.h"
#include "shell/game_run.h"
#include "shell/pause_overlay.h"
#include "support/care_players.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Plays the facial and the hair care with a simulated hand whose movements come from a fixed seed.
// The fixture starts a screen and then alternates one move of the child with one tick of the
// runtime, looking the care screen up again as it goes. The tests build on that loop to check how
// long a screen takes, how it is left early with a tool in use, and what a pause does to the tool.
constexpr unsigned SEED = 20261225;

class CareRun : public GameRun {
 protected:
  void startOn(const std::string& screenLabel) {
    start(screenLabel);
    ticks(2);
    ASSERT_TRUE(care()) << screenLabel << " should show a care screen";
  }
  std::shared_ptr<CareScreen> care() const { return screen<CareScreen>(); }

  // The child plays until the transition comes up; returns the ticks from the end of the last
  // tool to the transition's start.
  int playToTheEnd(care_test::ChildRubber& child, const std::string& screenName) {
    // -1 means that the screen has not begun to leave; later it holds the first tick at which it
    // did.
    int lastToolDone = -1;
    // The bound turns a screen that never ends into a failed check instead of an endless loop.
    for (int tick = 0; tick < MOST_TICKS * 10 && !transition()->visible(); ++tick) {
      auto screen = care();
      if (!screen) break;
      child.play(*screen);
      ticks();
      if (lastToolDone < 0 && screen->leaving()) lastToolDone = tick;
    }
    EXPECT_TRUE(transition()->visible()) << screenName << " never ended";
    report(child, screenName);
    // The index of the last tick is one less than the number played. If the screen starts leaving
    // at tick 100 and the transition shows after tick 130, 131 ticks were played and the wait is
    // 131 - 1 - 100 = 30.
    return child.ticksPlayed() - 1 - lastToolDone;
  }

  static void report(const care_test::ChildRubber& child, const std::string& screenName) {
    std::cout << std::fixed << std::setprecision(1);
    for (const auto& time : child.times())
      std::cout << "[ child    ] " << screenName << " " << time.button << ": " << time.ticks / 30.0 << " s\n";
    // The game runs 30 ticks a second, so dividing by 30.0 gives seconds.
    std::cout << "[ child    ] " << screenName << " whole screen: " << child.ticksPlayed() / 30.0 << " s\n";
  }

  // Presses the first tool and rubs a little, so that a tool is in use.
  void toolInUse(care_test::ChildRubber& child) {
    // A tool can be chosen without being in use yet, so both are asked. The child goes on playing
    // until both hold or the ticks run out.
    for (int tick = 0; tick < MOST_TICKS && !(care()->toolInUse() && care()->toolInUse()->inUse()); ++tick) {
      child.play(*care());
      ticks();
    }
    ASSERT_TRUE(care()->toolInUse() && care()->toolInUse()->inUse());
    // Twenty more ticks of rubbing put the tool well into its work before a test interrupts it.
    for (int tick = 0; tick < 20; ++tick) {
      child.play(*care());
      ticks();
    }
    ASSERT_FALSE(runtime.stage().systemPointerVisible()) << "the cursor is the tool";
  }
};

TEST_F(CareRun, TheWholeFacialFromItsFirstToolToTheSecondSearch) {
  startOn("Facial");
  care_test::ChildRubber child(runtime, SEED);
  const int wait = playToTheEnd(child, "facial");
  EXPECT_NEAR(wait, 30, 1) << "the transition one second after the last tool";
  EXPECT_GE(child.times().size(), 7u);
  EXPECT_TRUE(runtime.stage().systemPointerVisible());
  throughTransition(3, "HiddenObjects2");
}

// The same hand, reported by a 125 Hz mouse, a 1000 Hz mouse and a 60 Hz touch screen, takes
// the same time over every tool.
TEST_F(CareRun, TheFacialTakesTheSameOnEveryDevice) {
  struct Device {
    const char* name;
    // Mouse or touch reports within one tick of a thirtieth of a second: 125 Hz gives about 4,
    // 1000 Hz about 33 and 60 Hz gives 2.
    int reportsPerTick;
  };
  std::vector<int> reference;
  for (const Device device : {Device{"125 Hz mouse", 4}, Device{"1000 Hz mouse", 33}, Device{"touch", 2}}) {
    SCOPED_TRACE(device.name);
    startOn("Facial");
    care_test::ChildRubber child(runtime, SEED, device.reportsPerTick);
    playToTheEnd(child, std::string("facial, ") + device.name);
    std::vector<int> times;
    for (const auto& time : child.times()) times.push_back(time.ticks);
    // The first device supplies the reference. The later ones must match it tick for tick, which
    // works because all three use the same seed.
    if (reference.empty()) reference = times;
    EXPECT_EQ(times, reference);
    // The stage is emptied so that the next device starts the screen afresh.
    runtime.stage().removeAllChildren();
  }
}

TEST_F(CareRun, TheWholeHairCareToTheWardrobe) {
  startOn("Haircial");
  care_test::ChildRubber child(runtime, SEED + 1);
  const int wait = playToTheEnd(child, "hair care");
  EXPECT_NEAR(wait, 30, 1);
  throughTransition(4, "Makeover");
}

TEST_F(CareRun, TheCheatWordWithAToolInUseLeavesAtOnce) {
  startOn("Facial");
  care_test::ChildRubber child(runtime, SEED);
  toolInUse(child);
  // Press and release are queued separately with a tick after each, so the word arrives as eight
  // events in order.
  for (const char* letter : {"w", "i", "s", "p"})
    for (auto kind : {platform::InputEvent::Kind::KeyDown, platform::InputEvent::Kind::KeyUp}) {
      runtime.input().queue(platform::InputEvent::key(kind, *Input::keyCode(letter)));
      ticks();
    }
  EXPECT_TRUE(runtime.stage().systemPointerVisible()) << "the cursor is switched off first";
  EXPECT_FALSE(care()->cursor().visible());
  throughTransition(3, "HiddenObjects2");
}

TEST_F(CareRun, TheSkipButtonWithAToolInUseLeavesAtOnce) {
  startOn("Haircial");
  care_test::ChildRubber child(runtime, SEED);
  toolInUse(child);
  clickOnScreen(CareScreen::SKIP_BUTTON);
  EXPECT_TRUE(runtime.stage().systemPointerVisible());
  throughTransition(4, "Makeover");
}

TEST_F(CareRun, ThePauseOverlayOpensAndResumesWithAToolInUse) {
  startOn("Haircial");
  care_test::ChildRubber child(runtime, SEED);
  toolInUse(child);
  // Kept to show after the pause that the very same tool is still in the hand.
  auto tool = care()->toolInUse();
  clickOnScreen(PauseOverlay::PAUSE_BUTTON);
  seconds(1.8);
  // The panel is looked up by its full path first, and failing that through the care screen's own
  // children.
  auto panel = find("GameClip/screen/pausePopUp/popUp");
  if (!panel)
    panel = platform::childAs<platform::DisplayObjectContainer>(
        *platform::childAs<platform::DisplayObjectContainer>(*care(), PauseOverlay::PAUSE_POP_UP),
        PauseOverlay::POP_UP);
  ASSERT_TRUE(panel);
  EXPECT_DOUBLE_EQ(panel->y(), PauseOverlay::SHOWN_Y);
  auto popUp = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(panel);
  auto social = popUp->getChildByName(PauseOverlay::FACEBOOK_BUTTON);
  ASSERT_TRUE(social) << "the hair care's panel has the social button";
  EXPECT_DOUBLE_EQ(social->scaleX(), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(social)->clickFunction);
  click(*popUp->getChildByName(PauseOverlay::RESUME_BUTTON));
  seconds(1.1);
  EXPECT_FALSE(care()->getChildByName(PauseOverlay::PAUSE_POP_UP)->visible());
  EXPECT_EQ(care()->toolInUse(), tool);
  EXPECT_TRUE(tool->inUse()) << "pausing changes nothing of the tool";
  // The same child carries on after the pause, so finishing the tool proves that it still takes
  // rubbing.
  for (int tick = 0; tick < MOST_TICKS && tool->inUse(); ++tick) {
    child.play(*care());
    ticks();
  }
  EXPECT_TRUE(tool->complete());
}

}  // namespace

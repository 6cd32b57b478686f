// The grown-ups' gate on the game's own artwork: the title's more-games button asks for a link,
// and the gate decides, played through the real input path.

#include <functional>
#include <string>
#include <vector>

#include "core/const.h"
#include "core/grown_ups_gate.h"
#include "platform/os/url.h"
#include "shell/game_run.h"
#include "shell/titlescreen.h"
#include "support/link_recorder.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Plays the link gate over the real title screen. SetUp starts the game on the title,
// askForTheLink clicks its way to the gate, holdFor presses the hold button, and links_ collects
// the addresses that get opened. The tests then compare that list, and whether a gate is still up,
// with what the presses should have led to. The gate is looked up on the stage anew at every use,
// because passing or closing it takes it away.
class GateRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function alone, so the skip has to be checked
    // again here; start would otherwise use a null library.
    if (IsSkipped()) return;
    start("Titlescreen");
    seconds(2.3);  // the title's buttons have popped in
  }

  std::shared_ptr<GrownUpsGate> gate() { return GrownUpsGate::shown(runtime.stage()); }
  // ASSERT_TRUE needs a void function, so a missing part is recorded with EXPECT_TRUE and null is
  // handed back.
  std::shared_ptr<platform::DisplayObject> gatePart(const char* path) {
    auto part = gate() ? Util::getDisplayObjectByPath(gate().get(), path) : nullptr;
    EXPECT_TRUE(part) << "the gate has no '" << path << "'";
    return part;
  }
  // The more-games link of the title, through the gate.
  void askForTheLink() {
    clickOn(Titlescreen::GAMES_BUTTON);
    ticks();
    ASSERT_TRUE(gate()) << "the link asks the grown-ups first";
  }
  void holdFor(int frames) {
    auto hold = gatePart(GrownUpsGate::HOLD_BUTTON);
    ASSERT_TRUE(hold);
    const platform::Point at = pointOn(*hold);
    pressAt(at);
    ticks(frames - 1);
    // A hold that was long enough has already taken the gate away, and a release then would land
    // on the title behind it.
    if (gate()) releaseAt(at);
  }

  testing_support::LinkRecorder links_;
  // Declared after links_, since members are initialised in order and this one refers into it.
  std::vector<std::string>& opened = links_.opened;
};

TEST_F(GateRun, HoldingThreeSecondsOpensTheLinkOnceAndTakesTheGateAway) {
  askForTheLink();
  const std::string expected = Const::values().DEVELOPER_PAGE;
  EXPECT_EQ(gate()->address(), expected);
  EXPECT_TRUE(opened.empty());
  const std::string labelBehind = label();
  holdFor(GrownUpsGate::HOLD_FRAMES - 5);
  EXPECT_TRUE(opened.empty()) << "almost three seconds is not enough";
  holdFor(GrownUpsGate::HOLD_FRAMES);
  // Comparing the whole list checks the address and the number of openings together.
  EXPECT_EQ(opened, std::vector<std::string>{expected});
  EXPECT_FALSE(gate());
  EXPECT_EQ(label(), labelBehind) << "the game behind stays where it was";
  seconds(4);
  EXPECT_EQ(opened.size(), 1u);
}

// What a child does to the gate, each followed by four seconds of waiting: nothing opens.
TEST_F(GateRun, TapsClicksAndShortHoldsOpenNothing) {
  // The attempts run in turn on one and the same gate, so each starts from what the one before it
  // left behind.
  const std::vector<std::pair<std::string, std::function<void()>>> attempts = {
      {"a single click", [&] { click(*gatePart(GrownUpsGate::HOLD_BUTTON)); }},
      {"quick taps for five seconds",
       [&] {
         for (int tap = 0; tap < 30; ++tap) {
           click(*gatePart(GrownUpsGate::HOLD_BUTTON));
           ticks(4);
         }
       }},
      {"presses of two seconds, again and again",
       [&] {
         // Three presses of two seconds make six in all, so time added up across presses would
         // pass the three-second mark.
         for (int press = 0; press < 3; ++press) holdFor(2 * platform::Stage::FRAME_RATE);
       }},
      {"a press that slides off the button",
       [&] {
         pressAt(pointOn(*gatePart(GrownUpsGate::HOLD_BUTTON)));
         moveTo({60, 560});
         seconds(4);
         releaseAt({60, 560});
       }},
      {"a hold the window loses its focus in",
       [&] {
         const platform::Point at = pointOn(*gatePart(GrownUpsGate::HOLD_BUTTON));
         pressAt(at);
         seconds(2);
         // Two seconds before the loss and two after make four, more than the gate asks for,
         // although the button is not released until the end.
         runtime.input().queue(platform::InputEvent::plain(platform::InputEvent::Kind::FocusLost));
         seconds(2);
         runtime.input().queue(platform::InputEvent::plain(platform::InputEvent::Kind::FocusGained));
         releaseAt(at);
       }},
      {"clicks all over the veil",
       [&] {
         for (double x = 40; x < 800; x += 90) {
           pressAt({x, 40});
           releaseAt({x, 40});
         }
       }},
  };
  askForTheLink();
  for (const auto& [what, attempt] : attempts) {
    attempt();
    seconds(4);
    EXPECT_TRUE(opened.empty()) << what;
    EXPECT_TRUE(gate()) << what << ": the gate stays until it is passed or closed";
    // The -1 makes the comparison fail when the gate is gone, instead of calling through null.
    EXPECT_EQ(gate() ? gate()->framesHeld() : -1, 0) << what;
  }
}

TEST_F(GateRun, CloseCancelsTheLinkAndTheNextLinkAsksAgain) {
  askForTheLink();
  auto hold = gatePart(GrownUpsGate::HOLD_BUTTON);
  pressAt(pointOn(*hold));
  seconds(1);
  releaseAt(pointOn(*hold));
  click(*gatePart(GrownUpsGate::CLOSE_BUTTON));
  EXPECT_FALSE(gate());
  seconds(4);
  EXPECT_TRUE(opened.empty()) << "nothing opens after close";
  askForTheLink();
  EXPECT_EQ(gate()->framesHeld(), 0) << "a new gate starts from nothing";
  holdFor(GrownUpsGate::HOLD_FRAMES);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(GateRun, WhileTheGateIsUpOtherLinksArePassedOver) {
  askForTheLink();
  const auto first = gate();
  GrownUpsGate::openLink(Const::values().SOCIAL_PAGE_LINK);
  EXPECT_EQ(gate(), first);
  holdFor(GrownUpsGate::HOLD_FRAMES);
  // The list holds the first link alone, so the second was dropped and not kept for later.
  EXPECT_EQ(opened, std::vector<std::string>{Const::values().DEVELOPER_PAGE});
}

TEST_F(GateRun, WithTheSettingOffTheLinkOpensAtOnce) {
  Const::values().GROWN_UPS_GATE = false;
  clickOn(Titlescreen::GAMES_BUTTON);
  EXPECT_EQ(opened, std::vector<std::string>{Const::values().DEVELOPER_PAGE});
  EXPECT_FALSE(gate());
}

TEST_F(GateRun, ARefusedAddressShowsNoGate) {
  GrownUpsGate::openLink("javascript:alert(1)");
  // Both checks are needed: no gate could also mean that the link opened at once, as it does with
  // the setting off.
  EXPECT_FALSE(gate());
  EXPECT_TRUE(opened.empty());
}

}  // namespace

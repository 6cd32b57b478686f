// Clip buttons driven through the real input path.

#include "core/movie_button.h"

#include "shell/shell_test_support.h"

using namespace odelia;
using platform::InputEvent;

namespace {

class MovieButtonTest : public shell_test::ShellTest {
 protected:
  // Shows a button whose callback records the event type and the frame visible at that moment. The
  // callback is stored inside the button, so it reaches the button through the weak made_; a
  // shared pointer there would keep the button alive through its own callback. Since made_ holds
  // the latest button, a test that records frames should make just one.
  std::shared_ptr<MovieButton> button(const std::string& symbol = "MovieButton") {
    auto made = show<MovieButton>(symbol);
    made->clickFunction = [this](platform::MouseEvent& event) {
      calls.push_back(event.type());
      framesSeen.push_back(std::dynamic_pointer_cast<platform::MovieClip>(made_.lock())->currentFrame());
    };
    made_ = made;
    return made;
  }
  // A point the tests use as being off the button, both for moving out and for pressing elsewhere.
  static constexpr platform::Point AWAY{40, 40};
  std::vector<std::string> calls;
  std::vector<int> framesSeen;
  std::weak_ptr<MovieButton> made_;
};

// After a release the pointer is still over the button. The Flash variant then shows the over
// frame, 2, while the two mobile variants go back to frame 1.
struct VariantCase {
  const char* version;
  int frameAfterRelease;
};

class PressAndRelease : public MovieButtonTest, public testing::WithParamInterface<VariantCase> {};

// Follows one press and release through frames 3, then 2 or 1 by variant, then 1 once the pointer
// moves away. The sound belongs to the press and the callback to the release.
TEST_P(PressAndRelease, SoundsOnPressCallsBackOnReleaseAndShowsTheVariantsFrame) {
  auto root = makeRoot(GetParam().version);
  auto click = clickSound();
  auto target = button();
  press(*target);
  EXPECT_TRUE(click->isPlaying);
  EXPECT_EQ(target->currentFrame(), 3);
  EXPECT_TRUE(calls.empty()) << "nothing is called on press";
  // Stopped by hand so that isPlaying after the release can only be true if the release started
  // the sound again.
  click->stop();
  release(*target);
  EXPECT_FALSE(click->isPlaying) << "the release plays no second click";
  EXPECT_EQ(target->currentFrame(), GetParam().frameAfterRelease);
  EXPECT_EQ(calls, std::vector<std::string>{platform::MouseEvent::MOUSE_UP});
  moveTo(AWAY);
  EXPECT_EQ(target->currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, PressAndRelease,
                         testing::Values(VariantCase{BaseMain::FLASH_VERSION, 2},
                                         VariantCase{BaseMain::ANDROID_GOOGLE_VERSION, 1},
                                         VariantCase{BaseMain::IOS_HD_VERSION, 1}));

TEST_F(MovieButtonTest, PointerOverAndOutShowTheirFramesAndCallBack) {
  auto root = makeRoot();
  auto target = button();
  int rolledIn = 0, rolledOut = 0;
  target->rollInFunction = [&](platform::MouseEvent&) { ++rolledIn; };
  target->rollOutFunction = [&](platform::MouseEvent&) { ++rolledOut; };
  moveTo(pointOn(*target));
  EXPECT_EQ(target->currentFrame(), 2);
  moveTo(AWAY);
  EXPECT_EQ(target->currentFrame(), 1);
  EXPECT_EQ(rolledIn, 1);
  EXPECT_EQ(rolledOut, 1);
}

// The callback depends on the release alone: no earlier press on the same button is required.
TEST_F(MovieButtonTest, AReleaseAfterAPressElsewhereCallsBack) {
  auto root = makeRoot();
  auto target = button();
  pressAt(AWAY);
  release(*target);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MovieButtonTest, ADisabledButtonIgnoresThePointer) {
  auto root = makeRoot();
  auto click = clickSound();
  auto target = button();
  // Frame 2 is a useful start, because a handled press would show frame 3 and a handled roll-out
  // frame 1, so either would be noticed.
  target->gotoAndStop(2);
  target->setEnabled(false);
  EXPECT_FALSE(target->mouseEnabled());
  EXPECT_FALSE(target->useHandCursor());
  // Dispatched to it directly too: it stays on its frame.
  for (const char* type : {platform::MouseEvent::MOUSE_DOWN, platform::MouseEvent::MOUSE_UP,
                           platform::MouseEvent::MOUSE_OVER, platform::MouseEvent::MOUSE_OUT}) {
    platform::MouseEvent event(type, 400, 300, false);
    target->dispatchEvent(event);
  }
  // Clears any sound left from before, so that the check below concerns only the press and release
  // sent through the stage.
  click->stop();
  pressAt(target->localToGlobal({}));
  releaseAt(target->localToGlobal({}));
  EXPECT_FALSE(click->isPlaying);
  EXPECT_EQ(target->currentFrame(), 2);
  EXPECT_TRUE(calls.empty());
}

// Unlike the plain symbol, which stays on its frame when disabled, this one switches to frame 4
// and returns to frame 1 when enabled. It must also react to clicks again afterwards.
TEST_F(MovieButtonTest, ADisabledLookButtonShowsFrameFourWhileDisabled) {
  auto root = makeRoot();
  auto target = button("MovieButtonDisabled");
  target->setEnabled(false);
  EXPECT_EQ(target->currentFrame(), 4);
  target->setEnabled(true);
  EXPECT_EQ(target->currentFrame(), 1);
  click(*target);
  EXPECT_EQ(calls.size(), 1u);
}

// The two setters treat a missing callback differently: setButtonClick keeps the old one, while
// setButtonNameClick clears it. A null button or an unknown name is ignored. Calling clickFunction
// directly then raises the count to 1, which shows that the named button received its new
// callback.
TEST_F(MovieButtonTest, SettingCallbacksByButtonAndByName) {
  auto root = makeRoot();
  auto target = button();
  target->setName("ok_button");
  auto container = std::make_shared<platform::Sprite>();
  container->addChild(target);
  int replaced = 0;
  MovieButton::setButtonClick(target.get(), nullptr);
  EXPECT_TRUE(target->clickFunction) << "no callback leaves the old one";
  MovieButton::setButtonClick(nullptr, [&](platform::MouseEvent&) { ++replaced; });
  MovieButton::setButtonNameClick(container.get(), "missing_button", [&](platform::MouseEvent&) { ++replaced; });
  MovieButton::setButtonNameClick(container.get(), "ok_button", [&](platform::MouseEvent&) { ++replaced; });
  platform::MouseEvent event(platform::MouseEvent::MOUSE_UP, 0, 0, false);
  target->clickFunction(event);
  EXPECT_EQ(replaced, 1);
  MovieButton::setButtonNameClick(container.get(), "ok_button", nullptr);
  EXPECT_FALSE(target->clickFunction) << "by name, no callback clears it";
  // Puts a callback back first, because the line above left none and the removal would otherwise
  // have nothing to clear.
  MovieButton::setButtonClick(target.get(), [&](platform::MouseEvent&) {});
  MovieButton::removeButtonNameClick(container.get(), "ok_button");
  EXPECT_FALSE(target->clickFunction);
}

// The parameter is the version string given to makeRoot, so the switch is checked to behave the
// same in each variant listed below.
class MusicSwitch : public MovieButtonTest, public testing::WithParamInterface<const char*> {};

TEST_P(MusicSwitch, CallsTheRegistryBeforeItFlipsInEveryVariant) {
  auto root = makeRoot(GetParam());
  auto music = button("MovieButtonCheck");
  auto sw = std::dynamic_pointer_cast<MovieButtonCheck>(music);
  auto& registry = SoundList::singleton();
  // Replaces the recording callback set by button(). It notes the frame before calling the
  // registry, and the switch must not flip until this callback has returned.
  music->clickFunction = [&](platform::MouseEvent& event) {
    framesSeen.push_back(sw->currentFrame());
    registry.handleGlobalChange(&event);
  };
  // The first click starts on frame 1, turns music and sound off and ends on frame 2, unchecked.
  // The second starts on frame 2 and restores everything, hence the recorded frames 1, 2.
  click(*music);
  EXPECT_FALSE(registry.isMusicPlaying);
  EXPECT_FALSE(registry.isSoundPlaying);
  EXPECT_EQ(music->currentFrame(), 2);
  EXPECT_FALSE(sw->checked());
  click(*music);
  EXPECT_TRUE(registry.isMusicPlaying);
  EXPECT_TRUE(registry.isSoundPlaying);
  EXPECT_EQ(music->currentFrame(), 1);
  EXPECT_EQ(framesSeen, (std::vector<int>{1, 2})) << "the callback sees the face before the click";
}

INSTANTIATE_TEST_SUITE_P(Variants, MusicSwitch,
                         testing::Values(BaseMain::FLASH_VERSION, BaseMain::ANDROID_GOOGLE_VERSION,
                                         BaseMain::IOS_HD_VERSION));

// Taking the button off the stage ends its service for good. Adding the same object back doesn't
// revive it: a click brings no callback and no frame change, so a new button is needed instead.
TEST_F(MovieButtonTest, AButtonServesForItsFirstStayOnTheStageOnly) {
  auto root = makeRoot();
  auto target = button();
  runtime.stage().removeChild(target.get());
  runtime.stage().addChild(target);
  click(*target);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(target->currentFrame(), 1);
}

// The callback clears the very function that is running and then still uses its captures. For that
// to work, the button must run a copy of clickFunction, not the stored one, and must cope with
// being off the stage when the call returns.
TEST_F(MovieButtonTest, ACallbackMayTakeItsButtonAway) {
  auto root = makeRoot();
  auto target = button();
  target->clickFunction = [&](platform::MouseEvent&) {
    calls.push_back("gone");
    runtime.stage().removeChild(target.get());
    target->clickFunction = nullptr;
    target.reset();
  };
  // Keeps the button alive through the click, since the callback empties target, which it captures
  // by reference.
  auto held = target;
  click(*held);
  EXPECT_EQ(calls, std::vector<std::string>{"gone"});
}

}  // namespace

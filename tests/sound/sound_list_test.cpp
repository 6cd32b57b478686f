/*
 * Exercises the registry's rules for names, its separate music and effects switches, and the
 * button that drives both. Most tests register tracks, flip a switch, then compare the next ticks
 * of the mix with frames cut from the source sound, so a restart, a lost position or a second copy
 * shows as a sample mismatch. Ticks advance the playing tracks, so each expected offset depends on
 * the ticks run before it. The button tests send mouse events through a real clip, since its
 * current frame affects the outcome.
 */
#include <gtest/gtest.h>

#include "platform/display/movie_clip.h"
#include "sound/sound_test_support.h"
#include "support/library_builder.h"

namespace {

using namespace sound_test;

class Registry : public SoundTest {};

TEST_F(Registry, UnregisteredNamesGiveFreshSilentTracks) {
  effect("Click", 500);
  auto wrong = registry.getSound("Wrong");
  auto again = registry.getSound("Wrong");
  EXPECT_NE(wrong, again);
  EXPECT_EQ(registry.getSound("Click"), registry.getSound("Click"));
  EXPECT_NE(registry.getSound("click"), registry.getSound("click")) << "names are case-sensitive";
  // Playing or looping such a track does nothing, and asking for it adds no name to the registry.
  wrong->play();
  wrong->loop();
  EXPECT_FALSE(wrong->isPlaying);
  EXPECT_TRUE(silent(ticks(1)));
  EXPECT_EQ(registry.instanceVector, std::vector<std::string>{"Click"});
}

TEST_F(Registry, RegisteringANameAgainKeepsTheFirstSoundAndKindAndTakesTheNewVolume) {
  auto first = music("Theme", 1000, 0.5);
  auto second = registry.addSound(soundOf(50), "Theme", false, 0.25);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->type());
  EXPECT_EQ(second->volume(), 0.25);
  // The length is still 1000 and not 50, so the second sound was dropped although its volume was
  // taken.
  EXPECT_DOUBLE_EQ(second->sound()->length(), 1000);
  EXPECT_EQ(registry.soundVector.size(), 1u);
}

TEST_F(Registry, MusicOnWhileOnStartsNoSecondCopy) {
  auto theme = music("Theme", 1000);
  theme->loop();
  ticks(1);
  registry.playMusic();
  // A second copy would add to these samples, and a restart would give frame 0 instead of the
  // second tick's frames.
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), TICK, TICK)));
}

TEST_F(Registry, MusicOffAndOnResumesEachTrackWhereItPausedThenLoopsFromZero) {
  auto one = music("One", 300);
  auto two = music("Two", 500, 0.5);
  one->loop();
  two->loop(100);
  ticks(3);  // 100 ms on: "One" at 100 ms, "Two" at 200 ms
  registry.stopMusic();
  EXPECT_FALSE(registry.isMusicPlaying || one->isPlaying || two->isPlaying);
  EXPECT_TRUE(silent(ticks(2)));
  registry.playMusic();
  EXPECT_TRUE(one->isLoop && two->isLoop);
  std::vector<float> mix = ticks(12);  // 400 ms
  // One has 200 ms left and then its full 300 ms; Two has 300 ms left and then its full 500 ms.
  // Both outlast the 400 ms mixed, so cutting the first to the mix's size leaves the second long
  // enough to index.
  std::vector<float> expected = concat({framesOf(*one->sound(), 4410), framesOf(*one->sound())});
  std::vector<float> second = scaled(concat({framesOf(*two->sound(), 8820), framesOf(*two->sound())}), 0.5, 0.5);
  expected.resize(mix.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] += second[i];
  EXPECT_TRUE(sameFrames(mix, expected)) << "from where they paused, and after the end from 0, not from 100 ms";
}

TEST_F(Registry, MusicStoppedWithoutPauseStartsOverFromZero) {
  auto theme = music("Theme", 1000);
  theme->loop();
  ticks(3);
  // Passing false drops the position, so the 3 ticks already played are not skipped on the way
  // back.
  registry.stopMusic(false);
  registry.playMusic();
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), 0, TICK)));
}

TEST_F(Registry, ALoopAskedForWhileMusicIsOffWaitsForMusicOn) {
  auto theme = music("Theme", 1000);
  registry.stopMusic();
  // The request is remembered though nothing plays: playMusic() below starts this track from frame
  // 0.
  theme->loop();
  EXPECT_FALSE(theme->isPlaying);
  EXPECT_TRUE(silent(ticks(2)));
  registry.playMusic();
  EXPECT_TRUE(theme->isLoop);
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), 0, TICK)));
}

TEST_F(Registry, EffectsOffSilenceAtOnceAndEffectsOnReplayNothing) {
  auto theme = music("Theme", 1000);
  auto click = effect("Click", 1000);
  theme->loop();
  click->play();
  ticks(1);
  registry.stopSounds();
  EXPECT_FALSE(click->isPlaying);
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), TICK, TICK))) << "the music plays on";
  registry.playSounds();
  // The click had most of its 1000 ms left, so had it resumed it would show up in this mix.
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), 2 * TICK, TICK)));
  click->play();
  EXPECT_TRUE(click->isPlaying);
}

// Gives the tests a two-frame clip whose click handler hands the event to the registry, which can
// then see the frame the clicked clip shows.
class MusicButton : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    library->add(testing_support::clipDef("Toggle", 2, {{"art", {testing_support::key(1, {})}}}));
    button = library->createAs<platform::MovieClip>("Toggle");
    button->addEventListener(platform::MouseEvent::CLICK, platform::makeListener([this](platform::Event& click) {
                               registry.handleGlobalChange(&click);
                             }));
  }
  // The frame is set before the event goes out because the handler decides by the frame showing at
  // that moment.
  void clickOnFrame(int frame) {
    button->gotoAndStop(frame);
    platform::MouseEvent click(platform::MouseEvent::CLICK, 0, 0, false);
    button->dispatchEvent(click);
  }

  std::shared_ptr<platform::SymbolLibrary> library = std::make_shared<platform::SymbolLibrary>();
  std::shared_ptr<platform::MovieClip> button;
};

// The two switches before the click, the frame the button shows, and the state both switches must
// end in.
struct SwitchCase {
  bool musicOn;
  bool effectsOn;
  int frame;
  bool expectOn;
};

class GlobalSwitch : public MusicButton, public testing::WithParamInterface<SwitchCase> {};

// Frame 1 of the music button means sound was on until this click: everything goes off. Any other
// frame turns everything on, whatever was off.
TEST_P(GlobalSwitch, FollowsTheFrameTheButtonShows) {
  const SwitchCase& c = GetParam();
  registry.isMusicPlaying = c.musicOn;
  registry.isSoundPlaying = c.effectsOn;
  clickOnFrame(c.frame);
  EXPECT_EQ(registry.isMusicPlaying, c.expectOn);
  EXPECT_EQ(registry.isSoundPlaying, c.expectOn);
}

// The mixed cases tell the frame rule from plain toggling: with music off and effects on, frame 1
// must leave both off, where toggling would turn music on.
INSTANTIATE_TEST_SUITE_P(Frames, GlobalSwitch,
                         testing::Values(SwitchCase{true, true, 1, false}, SwitchCase{false, true, 1, false},
                                         SwitchCase{false, false, 2, true}, SwitchCase{true, false, 2, true},
                                         SwitchCase{false, true, 2, true}));

TEST_F(MusicButton, ClickedOffAndOnTheMusicPausesAndResumes) {
  auto theme = music("Theme", 2000);
  theme->loop();
  ticks(3);
  clickOnFrame(1);
  EXPECT_TRUE(silent(ticks(1)));
  clickOnFrame(2);
  // The silent tick does not move the position: the music goes on from the 3 ticks heard before
  // the pause.
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*theme->sound(), 3 * TICK, TICK)));
}

// Music starts on and effects are set off, so one call swaps them instead of bringing them to a
// common state.
TEST_F(MusicButton, WithoutAClickEachSwitchTogglesByItsOwnState) {
  registry.isSoundPlaying = false;
  registry.handleGlobalChange();
  EXPECT_FALSE(registry.isMusicPlaying);
  EXPECT_TRUE(registry.isSoundPlaying);
}

TEST_F(MusicButton, TheEffectsToggleMovesTheClickedClip) {
  // Listening for MOUSE_UP keeps the fixture's CLICK handler, which changes both switches, out of
  // this test.
  button->addEventListener(platform::MouseEvent::MOUSE_UP, platform::makeListener([this](platform::Event& click) {
                             registry.changeSoundsStatus(&click);
                           }));
  platform::MouseEvent release(platform::MouseEvent::MOUSE_UP, 0, 0, false);
  button->dispatchEvent(release);
  EXPECT_FALSE(registry.isSoundPlaying);
  // Off shows frame 2 and on shows frame 1, the same meaning the frames have for the global
  // switch.
  EXPECT_EQ(button->currentFrame(), 2);
  button->dispatchEvent(release);
  EXPECT_TRUE(registry.isSoundPlaying);
  EXPECT_EQ(button->currentFrame(), 1);
}

// The first call finds no "Over" sound and stays silent. The last comes while it still plays, so
// the second tick must carry on from frame TICK, neither restarted nor doubled.
TEST_F(Registry, RollOverPlaysItsSoundOnlyWhenRegisteredAndIdle) {
  registry.mouseOver();
  EXPECT_TRUE(silent(ticks(1)));
  auto over = effect("Over", 1000);
  registry.mouseOver();
  ticks(1);
  registry.mouseOver();
  EXPECT_TRUE(sameFrames(ticks(1), framesOf(*over->sound(), TICK, TICK))) << "one copy";
}

}  // namespace

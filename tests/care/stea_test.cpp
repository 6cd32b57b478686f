// The star burst: where and how big it appears, its "Cling", and its leaving on frame 23.

#include <gtest/gtest.h>

#include "care/stea.h"
#include "platform/audio/audio_test_support.h"
#include "shell/shell_test_support.h"

using namespace odelia;

namespace {

// Plays star bursts on a small screen clip and follows each from its start to its removal. SetUp
// provides the burst's symbol, a screen with one child and the "Cling" sound, which the burst
// looks up by name, so they must exist before a burst is made. The last test leaves the symbol out
// to check the failure path.
class SteaTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Thirty frames, more than the burst uses, so leaving on frame 23 cannot be mistaken for the
    // end of the clip.
    library->add(shell_test::boxClip("Stea", "Stea", 30));
    library->add(shell_test::boxClip("Screen", "", 1));
    screen = show<platform::MovieClip>("Screen", 0, 0);
    // With a child already there, being on top means index 1, not merely being the first child.
    screen->addChild(library->create(shell_test::BOX));
    static const auto sound = platform::Sound::fromFrames(audio_test::distinctFrames(44100));
    cling = SoundList::singleton().addSound(sound, "Cling", false, 0.5);
  }

  std::shared_ptr<platform::MovieClip> screen;
  std::shared_ptr<SoundTrack> cling;
};

TEST_F(SteaTest, ABurstLandsOnTopAtItsPlaceAndSizeWithOneClingAndLeavesOnFrame23) {
  for (double scale : {Stea::FULL_SCALE, Stea::SMALL_SCALE, 1.0}) {
    // Silenced before each burst, so the sound found playing below was started by this one.
    cling->stop();
    auto stea = Stea::burst(*screen, *screen, 120, 340, scale);
    ASSERT_TRUE(stea) << scale;
    EXPECT_EQ(screen->getChildIndex(stea.get()), screen->numChildren() - 1) << "on top of the screen's children";
    EXPECT_EQ((platform::Point{stea->x(), stea->y()}), (platform::Point{120, 340}));
    EXPECT_EQ(stea->scaleX(), scale);
    EXPECT_EQ(stea->scaleY(), scale);
    EXPECT_EQ(stea->currentFrame(), 1);
    EXPECT_TRUE(stea->isPlaying());
    EXPECT_TRUE(cling->isPlaying) << "plays \"Cling\" as it starts";
    int lastSeen = 0;
    for (int tick = 0; tick < 2 * Stea::LAST_FRAME && stea->parent() == screen.get(); ++tick) {
      // Noted before the tick, so it ends as the frame shown before the removing tick: 22. The
      // limit of 46 ticks ends the loop if the burst never leaves.
      lastSeen = stea->currentFrame();
      ticks();
    }
    EXPECT_EQ(stea->parent(), nullptr) << "still there on frame " << stea->currentFrame();
    EXPECT_EQ(lastSeen, Stea::LAST_FRAME - 1) << "shown up to the frame before " << Stea::LAST_FRAME;
    EXPECT_EQ(stea->currentFrame(), Stea::LAST_FRAME) << "and stopped there";
    EXPECT_FALSE(stea->isPlaying());
  }
}

TEST_F(SteaTest, WithoutItsSymbolThereIsNoBurstAndTheTraceSaysWhy) {
  auto bare = std::make_shared<platform::SymbolLibrary>();
  bare->add(shell_test::boxClip("Screen", "", 1));
  auto other = bare->createAs<platform::MovieClip>("Screen");
  ASSERT_TRUE(other);
  const int before = other->numChildren();
  EXPECT_FALSE(Stea::burst(*other, *other, 0, 0, 1));
  EXPECT_EQ(other->numChildren(), before);
  EXPECT_FALSE(cling->isPlaying);
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(trace.back().find("Stea"), std::string::npos) << trace.back();
}

}  // namespace

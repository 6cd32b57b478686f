// The game's clip buttons as drawn: a press near the rim of a button, where the smaller pressed face
// no longer reaches, still clicks when it is released on the same spot.

#include <gtest/gtest.h>

#include "core/movie_button.h"
#include "shell/game_library.h"
#include "shell/shell_test_support.h"

using namespace shell_test;

namespace {

class ButtonArtwork : public ShellTest {};

TEST_F(ButtonArtwork, APressNearTheRimClicksWhenReleasedThere) {
  auto game = gameLibrary();
  ASSERT_TRUE(game);
  for (const char* symbol : {"PlayButton", "NextButton", "CloseButton"}) {
    auto button = game->createAs<odelia::MovieButton>(symbol);
    ASSERT_TRUE(button) << symbol;
    button->setPosition({400, 300});
    runtime.stage().addChild(button);
    int clicks = 0;
    odelia::MovieButton::setButtonClick(button.get(), [&](platform::MouseEvent&) { ++clicks; });
    const platform::Rect face = button->getChildByName("face")->getBounds(button.get());
    // On the right rim of the normal face, beside the pressed face, which is 8% smaller.
    const platform::Point rim{400 + face.right() - face.width * 0.03, 300 + face.y + face.height / 2};
    pressAt(rim);
    EXPECT_EQ(button->currentFrame(), 3) << symbol;
    releaseAt(rim);
    EXPECT_EQ(clicks, 1) << symbol << ": the press near the rim was lost";
    runtime.stage().removeChild(button.get());
  }
}

}  // namespace

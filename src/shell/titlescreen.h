#pragma once
// The title screen: its buttons pop in one after another; the play button starts the journey and
// the credits button shows the credits. The first screen of the game clip and the screen every
// replay returns to.

#include "shell/menu_panel.h"

namespace odelia {

class Titlescreen : public MenuPanel {
 public:
  static constexpr const char* PLAY_BUTTON = "play_button";
  static constexpr const char* CREDITS_BUTTON = "credits_button";
  // The first race comes through this transition frame.
  static constexpr int RACE_VARIANT = 7;
  static constexpr int MAKEOVER_VARIANT = 1;
  static constexpr int CREDITS_VARIANT = 1;

  void construct() override;
  void handlePlayClick(platform::MouseEvent& event);
  void handleCreditsClick(platform::MouseEvent& event);

 protected:
  // Wires the buttons, shrinks the five of them to nothing and pops them in half a second later.
  void create() override;

 private:
  void popIn();
};

}  // namespace odelia

#pragma once
// The race's pause menu: while it is open the race world stands still. It resumes the race (a
// click on its resume button or the P key), starts the race again, and offers the outbound links.
// The race screen opens it; it takes itself away when the race resumes.

#include "shell/menu_panel.h"

namespace odelia {

class PauseGameMessage : public MenuPanel {
 public:
  static constexpr const char* RESUME_BUTTON = "resume_button";
  static constexpr const char* REPLAY_BUTTON = "replayButton";
  static constexpr const char* MORE_GAMES_BUTTON = "games_button1";
  static constexpr unsigned RESUME_KEY = 80;  // P

  // Tells the race screen it resumes, then leaves it.
  void resume();

 protected:
  void create() override;

 private:
  void handleResumeClick(platform::MouseEvent& event);
  void handleKeyDown(platform::KeyboardEvent& event);
};

}  // namespace odelia

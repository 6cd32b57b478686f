#pragma once
// The credits: who made the game, the licences of its fonts and sounds, a link to the studio's
// site and a way back to the title.

#include "shell/menu_panel.h"

namespace odelia {

class Credits : public MenuPanel {
 public:
  static constexpr const char* IDEA_BUTTON = "idea_button";
  static constexpr const char* BACK_BUTTON = "back_button";

  void construct() override;
  void handleIdeaClick(platform::MouseEvent& event);
  void handleBackClick(platform::MouseEvent& event);

 protected:
  void create() override;
};

}  // namespace odelia

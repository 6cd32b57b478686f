#pragma once
// The plain frame that stands on the label of a screen not built yet: it shows the screen's name
// and a next button that goes on to the screen that follows on the journey, through the
// transition, as the real screen would when it is done.

#include "shell/menu_panel.h"

namespace odelia {

class PlaceholderScreen : public MenuPanel {
 public:
  static constexpr const char* NEXT_BUTTON = "next_button";
  void construct() override;
  void handleNextClick(platform::MouseEvent& event);

 protected:
  void create() override;
};

}  // namespace odelia

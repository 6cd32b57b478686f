#pragma once
// The final screen: the heroine in the look recorded by the wardrobe and the flower shop, with
// play again, save the picture, print it and more games. From the moment it is built the current
// mission is the first one again.
//
// What the artwork gives: "myBody" (required) with "cat1".."cat20" where wanted and the
// companions "under7", "under10", "under14" (required); the clip buttons "replayButton",
// "saveButton", "printButton", "moreGamesButton" (each optional on the frame shown); frame labels
// "PrintFrame" (shown while the picture is taken) and "EndFrame" (after it).

#include <memory>

#include "shell/menu_panel.h"

namespace odelia {

class EndScreenFinal : public MenuPanel {
 public:
  static constexpr const char* BODY_TAG = "myBody";
  static constexpr const char* REPLAY_BUTTON = "replayButton";
  static constexpr const char* SAVE_BUTTON = "saveButton";
  static constexpr const char* PRINT_BUTTON = "printButton";
  static constexpr const char* MORE_GAMES_BUTTON = "moreGamesButton";
  static constexpr int FIRST_MISSION = 1;
  static constexpr int FIRST_SHOWN_CATEGORY = 1;
  static constexpr int LAST_SHOWN_CATEGORY = 20;

  void construct() override;

  std::shared_ptr<platform::MovieClip> body() const { return body_.lock(); }

 protected:
  void create() override;

 private:
  void syncMakeover();
  void updateAllButtons();
  void handleReplay(platform::MouseEvent& event);
  void saveClick(platform::MouseEvent& event);
  void printClick(platform::MouseEvent& event);

  std::weak_ptr<platform::MovieClip> body_;
};

}  // namespace odelia

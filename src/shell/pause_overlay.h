#pragma once
// The pause overlay of the care and dress-up screens: the pause button fades the overlay in, its
// panel drops in with a bounce and the panel's buttons pop in; resume sends the panel back up and
// fades the overlay out. It stops nothing: the screen runs on beneath it. Each screen carries its
// own copy in its artwork and attaches this behaviour when it is built.

#include <memory>
#include <vector>

#include "core/movie_button.h"
#include "shell/menu_panel.h"

namespace odelia {

class PauseOverlay : public std::enable_shared_from_this<PauseOverlay> {
 public:
  static constexpr const char* PAUSE_BUTTON = "pauseButton";
  static constexpr const char* PAUSE_POP_UP = "pausePopUp";
  static constexpr const char* POP_UP = "popUp";
  static constexpr const char* RESUME_BUTTON = "resumeButton";
  static constexpr const char* MORE_GAMES_BUTTON = "moreGamesButton";
  static constexpr const char* FACEBOOK_BUTTON = "facebookButton";
  static constexpr const char* LOGO_BUTTON = "logoButton";
  static constexpr const char* PAUSE_ZONE = "pauseScreen";
  // The panel's y within the overlay.
  static constexpr double RESTING_Y = -289;
  static constexpr double SHOWN_Y = 326;

  // Finds the overlay's children in the screen, wires its buttons, hides the overlay and puts the
  // panel out of view. The screen keeps the result for as long as it lives.
  static std::shared_ptr<PauseOverlay> attach(MenuPanel& screen);

  void open(platform::MouseEvent& event);
  void close(platform::MouseEvent& event);

  // Tag for make_shared; use attach.
  struct Passkey {};
  PauseOverlay(Passkey, MenuPanel& screen);

 private:
  void wire();
  void dropPanel();
  void popButtons();
  void fadeOut();

  std::weak_ptr<MenuPanel> screen_;
  std::weak_ptr<platform::DisplayObjectContainer> overlay_;
  std::weak_ptr<platform::DisplayObjectContainer> panel_;
  std::vector<std::weak_ptr<MovieButton>> panelButtons_;
};

}  // namespace odelia

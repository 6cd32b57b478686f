#pragma once
// The preloader on the root's second frame: holds the root still, fills its loading bar as the
// game's assets load, then plays its own timeline to the frame with the play button, which moves
// the root on to the game. Every other clickable area opens the root's games link. Once loading
// is complete it holds the title's largest art at the title's scale under its backdrop, where it
// never shows, so that their pictures are made while the player waits for the play button and
// the title then shows at once.

#include <array>
#include <utility>

#include "core/entity.h"
#include "shell/menu_panel.h"

namespace odelia {

class PreloaderSplash : public Entity {
 public:
  static constexpr const char* LOADING_BAR = "loadingBar";
  static constexpr const char* CLICK_ZONE = "clickZone";
  static constexpr const char* PLAY_BUTTON = "playButton";
  static constexpr std::array<const char*, 4> GAMES_BUTTONS = {"button1", "button2", "button3", "button4"};
  static constexpr int BUTTONS_FRAME = 110;
  static constexpr int LAST_FRAME = 136;
  // The holder of the title's art, below everything else of the preloader.
  static constexpr const char* TITLE_ART_AHEAD = "titleArtAhead";
  // The title's largest art (symbol, scale on the title), built into that holder.
  static constexpr std::array<std::pair<const char*, double>, 3> TITLE_ART = {
      {{"RoseArch", 1}, {"TitleArtFloating", 1}, {"OdeliaWaving", 0.7}}};

  // The zone label the root's games handler reads.
  static constexpr const char* GAME_ZONE = "preloader";

  PreloaderSplash() { setProperty(MenuPanel::GAME_ZONE, GAME_ZONE); }
  void construct() override;

  // The bar is full: the preloader's own timeline plays on to the play button.
  void handleLoadComplete();
  // Moves the root on to the game.
  void handlePlayClick(platform::Event& event);

  bool loadComplete = false;

 protected:
  void create() override;

 private:
  void step(platform::Event& event);
  void wireButtons();
  void fillBar();
  void holdTitleArt();
  platform::MovieClip* root() const;
};

}  // namespace odelia

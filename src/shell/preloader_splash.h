#pragma once
// The preloader on the root's second frame: holds the root still, fills its loading bar as the
// game's assets load, then plays its own timeline to the frame with the play button, which moves
// the root on to the game. Every other clickable area opens the root's games link. Once loading
// is complete it holds the title's art where the title places it, under its backdrop, where it
// never shows, so that their pictures are made while the player waits for the play button and
// the title then shows at once. From then on it also makes, one a tick, the pointer's outline of
// each piece of artwork on it (the title's first), which the first pointer move over that piece
// would otherwise make on the spot.

#include <array>
#include <set>
#include <string>

#include "core/entity.h"
#include "platform/library/symbol_def.h"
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
  // The title's symbol, and the art of its first frame that is built into that holder, each
  // with the transform the title gives it.
  static constexpr const char* TITLE_SYMBOL = "Titlescreen";
  static constexpr std::array<const char*, 6> TITLE_ART = {"RoseArch",     "TitleArtFloating", "OdeliaWaving",
                                                           "GroundShadow", "ButterflyFlight",  "PlayHaloAppearing"};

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
  // Where the title's first frame places the symbol; none, with a trace line, when it does not.
  const platform::Placement* titlePlacementOf(const std::string& symbol) const;
  // Makes the pointer's outline of the first piece of artwork on the preloader that has none yet.
  void prepareNextHitOutline();
  platform::MovieClip* root() const;

  // The artwork whose pointer outlines are made.
  std::set<platform::GraphicPtr> outlined_;
};

}  // namespace odelia

#include "shell/game.h"

#include "promo/thumb_loader.h"
#include "race/race_game.h"
#include "shell/base_main.h"
#include "sound/game_sounds.h"

namespace odelia {

namespace {

std::weak_ptr<Game>& theGame() {
  static std::weak_ptr<Game> game;
  return game;
}

// Entering these frames asks for an interstitial advert.
constexpr int kAdvertFrames[] = {3, 6, 10};

}  // namespace

std::shared_ptr<Game> Game::singleton() { return theGame().lock(); }

std::array<int, 24> Game::filledLook() {
  std::array<int, 24> look;
  look.fill(MAKEOVER_DEFAULT_FRAME);
  return look;
}

void Game::construct() {
  Entity::construct();
  for (int frame : kAdvertFrames)
    addFrameScript(frame, [] {
      if (auto root = BaseMain::singleton()) root->admob_call();
    });
  if (auto* root = dynamic_cast<platform::MovieClip*>(parent())) root->stop();
  gotoAndStop(1);
  theGame() = std::static_pointer_cast<Game>(self());
  registerGameSounds();
  ThumbLoader::singleton().initialize();
  if (startScreen.empty()) return;
  // Started straight on the race, no transition covers it, so nothing else would let it go.
  if (startScreen == RACEGAME_TAG) RaceGame::gogo = true;
  gotoAndStop(startScreen);
}

}  // namespace odelia

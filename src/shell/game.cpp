#include "shell/game.h"

#include "promo/thumb_loader.h"
#include "shell/race_go.h"
#include "core/base_main.h"
#include "sound/game_sounds.h"
#include "platform/context.h"

namespace odelia {

namespace {

struct StartScreen {
  std::string label;
};

struct GameSlot {
  std::weak_ptr<Game> game;
};

std::weak_ptr<Game>& theGame() { return platform::Context::current().service<GameSlot>().game; }

// Entering these frames asks for an interstitial advert.
constexpr int kAdvertFrames[] = {3, 6, 10};

}  // namespace

std::shared_ptr<Game> Game::singleton() { return theGame().lock(); }

std::string& Game::startScreenSetting() { return platform::Context::current().service<StartScreen>().label; }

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
  if (startScreen().empty()) return;
  // Started straight on the race, no transition covers it, so nothing else would let it go.
  if (startScreen() == RACEGAME_TAG) RaceGo::set(true);
  gotoAndStop(startScreen());
}

}  // namespace odelia

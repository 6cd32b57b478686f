/*
 * Keeps the progress that outlives single screens and sets the game clip going. Construction
 * installs the advert scripts, halts the root and this clip, publishes the clip in a context slot,
 * registers the sounds and starts the feed, then jumps to a start screen if one was set. Other
 * code reaches the clip through singleton(), which yields null once the clip is gone.
 */
#include "shell/game.h"

#include "core/base_main.h"
#include "core/keyboard_focus.h"
#include "platform/context.h"
#include "platform/misuse.h"
#include "promo/thumb_loader.h"
#include "shell/race_go.h"
#include "sound/game_sounds.h"

namespace odelia {

namespace {

struct StartScreen {
  std::string label;
};

struct GameSlot {
  // Held weakly, so the slot does not keep the clip alive.
  std::weak_ptr<Game> game;
};

std::weak_ptr<Game>& theGame() { return platform::Context::current().service<GameSlot>().game; }

// Entering these frames asks for an interstitial advert.
constexpr int ADVERT_FRAMES[] = {3, 6, 10};

}  // namespace

std::shared_ptr<Game> Game::singleton() { return theGame().lock(); }

std::string& Game::startScreenSetting() { return platform::Context::current().service<StartScreen>().label; }

std::array<int, 24> Game::filledLook() {
  std::array<int, 24> look;
  look.fill(MAKEOVER_DEFAULT_FRAME);
  return look;
}

void Game::setRoadLimits(double down, double up) {
  roadLimitDown_ = down;
  roadLimitUp_ = up;
}

// Types 1 to 4 are counted; type 0 or 5 is reported and leaves the counts as they were.
void Game::collectQuestItem(int type) {
  if (type < 1 || type >= static_cast<int>(qItemsCollected_.size()))
    platform::Misuse::report("quest item type " + std::to_string(type) + " is outside 1..4");
  else
    ++qItemsCollected_[static_cast<size_t>(type)];
}

void Game::setMakeoverCat(int category, int frame) {
  if (category < 0 || category >= static_cast<int>(makeoverCats_.size()))
    platform::Misuse::report("look category " + std::to_string(category) + " is outside 0..23");
  else
    makeoverCats_[static_cast<size_t>(category)] = frame;
}

void Game::construct() {
  Entity::construct();
  for (int frame : ADVERT_FRAMES)
    addFrameScript(frame, [] {
      if (auto root = BaseMain::singleton()) root->admob_call();
    });
  if (auto* root = dynamic_cast<platform::MovieClip*>(parent())) root->stop();
  gotoAndStop(1);
  // Published before the jump below, so a screen created by that jump can already find the game.
  theGame() = std::static_pointer_cast<Game>(self());
  registerGameSounds();
  ThumbLoader::singleton().initialize();
  if (startScreen().empty()) return;
  // Started straight on the race, no transition covers it, so nothing else would let it go.
  if (startScreen() == RACEGAME_TAG) RaceGo::set(true);
  gotoAndStop(startScreen());
}

void Game::create() { KeyboardFocus::install(*this); }

}  // namespace odelia

// Odelia's Big Day: the program.

#include "core/asset_loading.h"
#include "core/const.h"
#include "demo/demo_classes.h"
#include "game/game_classes.h"
#include "platform/app/application.h"
#include "shell/game.h"
#include "sound/game_sounds.h"

int main(int argc, char* argv[]) {
  platform::GameDescription game;
  game.bootLibraryFile = "boot.xml";
  game.libraryFile = "game.xml";
  game.rootSymbol = "Main";
  game.screenSymbol = "GameClip";
  game.setUp = [](const platform::CommandLine& cmd) {
    odelia::registerGameClasses();
    odelia::demo::registerDemoClasses();  // the demo library stays viewable with --library
    if (cmd.mute) odelia::muteAtStart();
    odelia::Game::setStartScreen(cmd.screen);
    if (!cmd.variant.empty()) odelia::Const::values().FEED_VARIANT = cmd.variant;
  };
  game.loadProgress = [](uint64_t bytesLoaded, uint64_t bytesTotal) {
    odelia::AssetLoading::instance().report(bytesLoaded, bytesTotal);
  };
  return platform::runApplication(argc, argv, game);
}

// Odelia's Big Day: the program.

#include <cstdlib>
#include <string_view>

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
  // Runs after the command line is parsed and before the boot library is read, so the class names
  // are known by the time symbols load.
  game.setUp = [](const platform::CommandLine& cmd) {
    odelia::registerGameClasses();
    odelia::demo::registerDemoClasses();  // the demo library stays viewable with --library
    if (cmd.mute) odelia::muteAtStart();
    odelia::Game::setStartScreen(cmd.screen);
    // Without --variant the built-in value stays.
    if (!cmd.variant.empty()) odelia::Const::values().FEED_VARIANT = cmd.variant;
    // Unset keeps the default. Once set, exactly "off" or "0" turns the gate off; other text, even
    // "OFF" or nothing, turns it on.
    if (const char* gate = std::getenv("ODELIA_GROWN_UPS_GATE"))
      odelia::Const::values().GROWN_UPS_GATE = std::string_view(gate) != "off" && std::string_view(gate) != "0";
  };
  game.loadProgress = [](uint64_t bytesLoaded, uint64_t bytesTotal) {
    odelia::AssetLoading::instance().report(bytesLoaded, bytesTotal);
  };
  return platform::runApplication(argc, argv, game);
}

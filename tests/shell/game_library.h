#pragma once
// The game's own library, assets/game.xml, loaded once for the tests that walk the real artwork.

#include <fstream>
#include <memory>

#include "game/game_classes.h"
#include "platform/library/symbol_library.h"
#include "platform/os/asset_path.h"

namespace shell_test {

// Null while the file does not exist yet; a fault in it fails the test that asks.
inline std::shared_ptr<platform::SymbolLibrary> gameLibrary() {
  static const std::shared_ptr<platform::SymbolLibrary> library = [] {
    const std::string path = platform::assetPath("game.xml");
    if (!std::ifstream(path)) return std::shared_ptr<platform::SymbolLibrary>();
    odelia::registerGameClasses();
    auto loaded = std::make_shared<platform::SymbolLibrary>();
    loaded->loadFile(path);
    loaded->validate();
    return loaded;
  }();
  return library;
}

}  // namespace shell_test

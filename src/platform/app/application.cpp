#include "platform/app/application.h"

#include <iostream>

#include "platform/app/asset_review.h"
#include "platform/app/desktop_window.h"
#include "platform/app/headless_runner.h"
#include "platform/os/asset_path.h"
#include "platform/os/url.h"
#include "platform/os/random.h"
#include "platform/trace.h"

namespace platform {

namespace {

std::shared_ptr<SymbolLibrary> loadLibrary(const std::string& path) {
  auto library = std::make_shared<SymbolLibrary>();
  library->loadFile(path);
  library->validate();
  return library;
}

int runHeadless(const CommandLine& cmd, const SymbolLibraryPtr& library, const std::string& rootSymbol) {
  std::vector<ScriptAction> script;
  if (!cmd.input.empty()) {
    auto parsed = loadInputScript(cmd.input);
    if (!parsed.ok()) {
      std::cerr << "odelia: " << parsed.error() << "\n";
      return 2;
    }
    script = parsed.value();
  }
  // Nobody is at the machine to see a browser: links are recorded instead of opened.
  setUrlOpener([](const std::string& address) {
    Trace::write("headless run: not opening " + address);
    return true;
  });
  uint64_t ticks = cmd.ticks ? *cmd.ticks : (script.empty() ? 1 : script.back().tick + 1);
  HeadlessRunner runner(library, rootSymbol, cmd.scale);
  bool ok = runner.run(ticks, script);
  if (!cmd.screenshot.empty()) ok = runner.screenshot(cmd.screenshot) && ok;
  return ok ? 0 : 1;
}

constexpr const char* kIconSymbol = "AppIcon";

int runWindowed(const CommandLine& cmd, const SymbolLibraryPtr& library, const std::string& rootSymbol) {
  Runtime runtime;
  runtime.stage().addChild(library->create(rootSymbol));
  DesktopOptions options;
  options.fullscreen = cmd.windowMode == CommandLine::WindowMode::Fullscreen;
  options.ticks = cmd.ticks;
  if (library->find(kIconSymbol)) options.icon = library->create(kIconSymbol);
  try {
    DesktopWindow window(runtime, options);
    window.run();
  } catch (const std::runtime_error& e) {
    std::cerr << "odelia: cannot open the game's window: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int runMode(const CommandLine& cmd, const GameDescription& game) {
  if (cmd.trace) Trace::toStandardError();
  if (cmd.seed) seedRandom(*cmd.seed);
  if (game.setUp) game.setUp(cmd);
  std::shared_ptr<SymbolLibrary> library;
  try {
    library = loadLibrary(cmd.library.empty() ? assetPath(game.libraryFile) : cmd.library);
  } catch (const AssetError& e) {
    std::cerr << "odelia: cannot start: " << e.what() << "\n";
    return 1;
  }
  if (!cmd.renderSymbol.empty())
    return renderSymbolToPng(*library, cmd.renderSymbol, static_cast<int>(cmd.frame), cmd.scale, cmd.out) ? 0 : 1;
  if (!cmd.contactSheet.empty()) return writeContactSheets(*library, cmd.contactSheet, cmd.scale) >= 0 ? 0 : 1;
  if (!cmd.headless) return runWindowed(cmd, library, game.rootSymbol);
  return runHeadless(cmd, library, game.rootSymbol);
}

}  // namespace

int runApplication(int argc, const char* const argv[], const GameDescription& game) {
  auto parsed = parseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "odelia: " << parsed.error() << "\nTry 'odelia --help'.\n";
    return 2;
  }
  const CommandLine& cmd = parsed.value();
  if (cmd.help) {
    std::cout << helpText();
    return 0;
  }
  if (cmd.version) {
    std::cout << "Odelia's Big Day " << ODELIA_VERSION << "\n";
    return 0;
  }
  try {
    return runMode(cmd, game);
  } catch (const std::exception& e) {
    std::cerr << "odelia: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace platform

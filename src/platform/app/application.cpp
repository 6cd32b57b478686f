#include "platform/app/application.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/app/asset_review.h"
#include "platform/app/desktop_window.h"
#include "platform/app/headless_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/context.h"
#include "platform/os/asset_path.h"
#include "platform/os/os_settings.h"
#include "platform/os/random.h"
#include "platform/os/url.h"
#include "platform/trace.h"
#include "platform/tween/tween.h"

namespace platform {

namespace {

constexpr const char* ICON_SYMBOL = "AppIcon";

// The window closed while the library was still loading.
struct LoadAbandoned {};

// Where the library comes from in this run: the game's own files, or one file named on the
// command line (loaded whole before the first frame).
struct LibraryFiles {
  std::string boot;
  std::string rest;
  LibraryFiles(const CommandLine& cmd, const GameDescription& game) {
    if (!cmd.library.empty()) {
      boot = cmd.library;
    } else {
      boot = assetPath(game.bootLibraryFile.empty() ? game.libraryFile : game.bootLibraryFile);
      if (!game.bootLibraryFile.empty()) rest = assetPath(game.libraryFile);
    }
  }
};

void reportAssetFault(const AssetError& e) { std::cerr << "odelia: cannot start: " << e.what() << "\n"; }

// Loads the rest of the library (if any) and checks every reference. False after a fault,
// which has been reported.
bool loadRest(SymbolLibrary& library, const LibraryFiles& files, const LoadProgress& progress) {
  try {
    if (!files.rest.empty()) library.loadFile(files.rest, progress);
    library.validate();
    return true;
  } catch (const AssetError& e) {
    reportAssetFault(e);
    return false;
  }
}

// The fault of a --screen label that is none of the screens' labels; empty when it is one.
std::string unknownScreen(const SymbolLibrary& library, const GameDescription& game, const std::string& label) {
  const SymbolDef* screens = library.find(game.screenSymbol);
  std::string known;
  if (screens) {
    for (const FrameLabel& frame : screens->timeline.labels) {
      if (frame.name == label) return {};
      known += (known.empty() ? "" : ", ") + frame.name;
    }
  }
  if (known.empty()) return "--screen: this library has no screens";
  return "--screen: no screen '" + label + "'; the screens are " + known;
}

// The whole library is loaded before the root goes on the stage when the run starts on a screen
// (skipping the preloader), names a root of its own, or has no second file to load while playing.
bool loadsUpFront(const CommandLine& cmd, const LibraryFiles& files) {
  return !cmd.screen.empty() || !cmd.root.empty() || files.rest.empty();
}

// Loads the whole library when it is due up front, then checks the screen and the root; the exit
// status after a fault, which has been reported.
std::optional<int> loadUpFront(const CommandLine& cmd, const GameDescription& game, SymbolLibrary& library,
                               const LibraryFiles& files) {
  if (!loadsUpFront(cmd, files)) return std::nullopt;
  if (!loadRest(library, files, {})) return 1;
  std::string fault;
  if (!cmd.screen.empty()) fault = unknownScreen(library, game, cmd.screen);
  if (fault.empty() && !library.find(game.rootSymbol))
    fault = "no symbol '" + game.rootSymbol + "' in the library to put on the stage (--root names one)";
  if (fault.empty()) return std::nullopt;
  std::cerr << "odelia: " << fault << "\n";
  return 2;
}

int runHeadless(const CommandLine& cmd, const GameDescription& game, const std::shared_ptr<SymbolLibrary>& library,
                const LibraryFiles& files) {
  std::vector<ScriptAction> script;
  if (!cmd.input.empty()) {
    auto parsed = loadInputScript(cmd.input);
    if (!parsed.ok()) {
      std::cerr << "odelia: " << parsed.error() << "\n";
      return 2;
    }
    script = parsed.value();
  }
  // Nobody is at the machine to answer a dialog or see a browser: links are recorded instead of
  // opened; saves go into the working folder and prints into a PDF file beside them (or to the
  // queue the settings name), each as a new file.
  setUrlOpener([](const std::string& address) {
    Trace::write("headless run: not opening " + address);
    return true;
  });
  OsSettings::get().prepareHeadless();
  const bool loadFirst = loadsUpFront(cmd, files);
  if (std::optional<int> fault = loadUpFront(cmd, game, *library, files)) return *fault;
  if (!cmd.audioOut.empty() && !AudioSystem::instance().recordTo(cmd.audioOut)) {
    std::cerr << "odelia: cannot write the mix to " << cmd.audioOut << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  uint64_t ticks = cmd.ticks ? *cmd.ticks : (script.empty() ? 1 : script.back().tick + 1);
  HeadlessRunner runner(library, game.rootSymbol, cmd.scale);
  // On the virtual clock the rest loads before the first tick; its progress is still reported.
  if (!loadFirst && !loadRest(*library, files, game.loadProgress)) return 1;
  bool ok = runner.run(ticks, script);
  if (!cmd.screenshot.empty()) ok = runner.screenshot(cmd.screenshot) && ok;
  if (!cmd.tree.empty()) ok = runner.writeTree(cmd.tree) && ok;
  if (!cmd.audioOut.empty() && !AudioSystem::instance().finishRecording()) {
    std::cerr << "odelia: cannot write the mix to " << cmd.audioOut << ": " << std::strerror(errno) << "\n";
    ok = false;
  }
  return ok ? 0 : 1;
}

int runWindowed(const CommandLine& cmd, const GameDescription& game, const std::shared_ptr<SymbolLibrary>& library,
                const LibraryFiles& files) {
  // Starting on a screen skips the preloader, which would show the loading: load everything first.
  const bool loadFirst = loadsUpFront(cmd, files);
  if (std::optional<int> fault = loadUpFront(cmd, game, *library, files)) return *fault;
  Runtime runtime;
  runtime.stage().addChild(library->create(game.rootSymbol));
  DesktopOptions options;
  options.fullscreen = cmd.windowMode == CommandLine::WindowMode::Fullscreen;
  options.ticks = cmd.ticks;
  if (library->find(ICON_SYMBOL)) options.icon = library->create(ICON_SYMBOL);
  AudioSystem::instance().openDevice();
  try {
    DesktopWindow window(runtime, options);
    // The first frame shows at once: the rest of the library takes a while to read before it
    // reports any progress.
    window.frame();
    // The game plays on (the preloader shows) while the rest of the library loads.
    bool loaded = loadFirst || loadRest(*library, files, [&](uint64_t bytesLoaded, uint64_t bytesTotal) {
      if (game.loadProgress) game.loadProgress(bytesLoaded, bytesTotal);
      if (!window.step()) throw LoadAbandoned{};
    });
    if (!loaded) return 1;
    window.run();
  } catch (const std::runtime_error& e) {
    std::cerr << "odelia: cannot open the game's window: " << e.what() << "\n";
    return 1;
  } catch (const LoadAbandoned&) {
  }
  return 0;
}

int runMode(const CommandLine& cmd, GameDescription game) {
  if (!cmd.root.empty()) game.rootSymbol = cmd.root;
  if (cmd.trace) Trace::toStandardError();
  if (cmd.seed) seedRandom(*cmd.seed);
  if (game.setUp) game.setUp(cmd);
  LibraryFiles files(cmd, game);
  Trace::write("library: " + files.boot);
  auto library = std::make_shared<SymbolLibrary>();
  try {
    library->loadFile(files.boot);
  } catch (const AssetError& e) {
    reportAssetFault(e);
    return 1;
  }
  bool review = !cmd.renderSymbol.empty() || !cmd.contactSheet.empty();
  if (review) {
    if (!loadRest(*library, files, {})) return 1;
    if (!cmd.renderSymbol.empty())
      return renderSymbolToPng(*library, cmd.renderSymbol, static_cast<int>(cmd.frame), cmd.scale, cmd.out) ? 0 : 1;
    return writeContactSheets(*library, cmd.contactSheet, cmd.scale) >= 0 ? 0 : 1;
  }
  if (cmd.headless) return runHeadless(cmd, game, library, files);
  return runWindowed(cmd, game, library, files);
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
  // Everything the run keeps lives in its context and ends with it.
  Context context;
  int status = 1;
  try {
    status = runMode(cmd, game);
  } catch (const std::exception& e) {
    std::cerr << "odelia: " << e.what() << "\n";
  }
  // Before anything else is torn down: tweens hold their objects, the audio system its channels
  // and the WAV file being written.
  Tween::killAll();
  AudioSystem::instance().shutdown();
  return status;
}

}  // namespace platform

/*
 * Fills an OsSettings from environment variables and hands out a reference to it, so a value
 * changed in code is what later readers see. A variable that is unset reads the same as one set to
 * an empty string, and both leave the default in force.
 */
#include "platform/os/os_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/context.h"

namespace platform {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

OsSettings fromEnvironment() {
  OsSettings settings;
  settings.saveFolder = environment("ODELIA_SAVE_FOLDER");
  settings.printFolder = environment("ODELIA_PRINT_FOLDER");
  settings.cupsServer = environment("ODELIA_CUPS_SERVER");
  settings.printQueue = environment("ODELIA_PRINT_QUEUE");
  settings.printWithoutDialog = environment("ODELIA_PRINT_NO_DIALOG") == "1";
  settings.runtimeVersion = environment("ODELIA_RUNTIME_VERSION");
  return settings;
}

}  // namespace

void OsSettings::prepareHeadless() {
  printWithoutDialog = true;
  // The save folder is settled first because the print folder falls back to it: with only
  // saveFolder set to /tmp/out, printFolder becomes /tmp/out too.
  if (saveFolder.empty()) saveFolder = std::filesystem::current_path().string();
  if (printFolder.empty()) printFolder = saveFolder;
}

namespace {

// The run's values, read from the environment when the run first asks.
struct SettingsOfTheRun {
  OsSettings settings = fromEnvironment();
};

}  // namespace

OsSettings& OsSettings::get() { return Context::current().service<SettingsOfTheRun>().settings; }

}  // namespace platform

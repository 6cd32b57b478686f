#include "platform/os/asset_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The data folder of an installed program, beside its own location (bin/../share/odelia-big-day);
// empty when the program runs from the build tree.
std::string installedDataFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  const fs::path data = (program.parent_path() / ODELIA_DATA_FROM_BIN).lexically_normal();
  return fs::is_regular_file(data / "game.xml", error) ? data.string() : "";
}

std::string assetFolder() {
  const char* fromEnvironment = std::getenv("ODELIA_ASSET_DIR");
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  const std::string installed = installedDataFolder();
  return installed.empty() ? ODELIA_ASSET_DIR : installed;
}

}  // namespace

std::string assetPath(const std::string& relative) {
  if (!relative.empty() && relative.front() == '/') return relative;
  return assetFolder() + "/" + relative;
}

}  // namespace platform

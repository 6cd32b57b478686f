#include "platform/os/asset_path.h"

#include <cstdlib>

namespace platform {

std::string assetPath(const std::string& relative) {
  const char* fromEnvironment = std::getenv("ODELIA_ASSET_DIR");
  std::string base = fromEnvironment && *fromEnvironment ? fromEnvironment : ODELIA_ASSET_DIR;
  if (!relative.empty() && relative.front() == '/') return relative;
  return base + "/" + relative;
}

}  // namespace platform

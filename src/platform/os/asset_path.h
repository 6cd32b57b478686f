#pragma once
// Where the game's asset files are: ODELIA_ASSET_DIR in the environment, else the folder the
// build was configured with.

#include <string>

namespace platform {
std::string assetPath(const std::string& relative);
}  // namespace platform

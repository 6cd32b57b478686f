#pragma once
// Where the game's asset files are: ODELIA_ASSET_DIR in the environment, else the data folder of
// the installed program (found from the program's own location), else the folder of the source
// tree the build was configured with.

#include <string>

namespace platform {
std::string assetPath(const std::string& relative);
}  // namespace platform

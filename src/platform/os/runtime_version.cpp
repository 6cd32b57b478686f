#include "platform/os/runtime_version.h"

#include <algorithm>

#include "platform/os/os_settings.h"

namespace platform {

namespace {

// The level of the runtime's interface; the numbers after it are the build's own version.
constexpr const char* INTERFACE_LEVEL = "10";

constexpr const char* systemWord() {
#if defined(_WIN32)
  return "WIN";
#elif defined(__APPLE__)
  return "MAC";
#else
  return "LNX";
#endif
}

}  // namespace

std::string runtimeVersionText() {
  const std::string& overridden = OsSettings::get().runtimeVersion;
  if (!overridden.empty()) return overridden;
  std::string build = ODELIA_VERSION;
  std::replace(build.begin(), build.end(), '.', ',');
  return std::string(systemWord()) + " " + INTERFACE_LEVEL + "," + build;
}

}  // namespace platform

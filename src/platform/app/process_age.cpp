#include "platform/app/process_age.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {

namespace {

// The start time in /proc/self/stat: the 22nd field, in clock ticks since boot. The second field
// (the command's name, in parentheses) may hold spaces, so fields are counted after its ')'.
std::optional<long long> startTicksSinceBoot() {
  std::ifstream file("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  constexpr int FIELDS_BEFORE_START = 19;  // the state (field 3) to the nice value and thread count (field 21)
  std::string skipped;
  int skippedFields = 0;
  while (skippedFields < FIELDS_BEFORE_START && fields >> skipped) ++skippedFields;
  long long start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

}  // namespace

std::optional<double> processAgeSeconds() {
  const std::optional<long long> startTicks = startTicksSinceBoot();
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (!startTicks || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  const double startedAt = double(*startTicks) / double(ticksPerSecond);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - startedAt;
}

}  // namespace platform

/*
 * Measures milliseconds on the steady clock from the first call, which returns about 0; changing
 * the system time does not move it.
 */
#include "platform/os/clock.h"

#include <chrono>

namespace platform {

uint64_t millisecondsSinceStart() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace platform

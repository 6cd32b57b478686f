#pragma once
// The platform's millisecond clock: real time since the program started.

#include <cstdint>

namespace platform {
uint64_t millisecondsSinceStart();
}  // namespace platform

#pragma once
// How long ago the program was launched: the kernel's record of when the process started, so that
// what happens before main (loading the shared libraries) counts too.

#include <optional>

namespace platform {

// Seconds since the process started, to the kernel's clock tick (10 ms on most systems; the start
// is rounded down, so the age errs long, never flattering); none when the kernel does not say.
std::optional<double> processAgeSeconds();

}  // namespace platform

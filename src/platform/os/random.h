#pragma once
// The game's one source of randomness, so that --seed makes a run repeatable.

#include <cstdint>

namespace platform {

// Uniform in [0, 1).
double randomUnit();
// Restarts the sequence; without a call the seed comes from the system.
void seedRandom(uint32_t seed);

}  // namespace platform

#pragma once
// A coin on the road, worth money in the last race: a pickup with nothing of its own but its look.

#include "race/collectable.h"

namespace odelia {

class Coin : public Collectable {};

}  // namespace odelia

/*
 * Picks a random frame: of 4, a draw of 0.6 gives floor(2.4) + 1 = 3.
 */
#include "race/enemy_car.h"

#include <cmath>

#include "platform/os/random.h"

namespace odelia {

void EnemyCar::showLook() { gotoAndStop(static_cast<int>(std::floor(platform::randomUnit() * totalFrames())) + 1); }

}  // namespace odelia

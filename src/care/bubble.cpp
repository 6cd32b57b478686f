/*
 * Turns a new bubble to a whole-degree angle and makes it visible.
 */
#include "care/bubble.h"

#include <cmath>

#include "platform/os/random.h"

namespace odelia {

void Bubble::construct() {
  setRotation(std::floor(platform::randomUnit() * 360));
  setVisible(true);
}

}  // namespace odelia

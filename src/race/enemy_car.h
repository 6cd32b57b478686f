#pragma once
// A traffic car: slower than the player, so it drifts back on screen. Each frame of its clip is
// another look; it shows one at random and stays on it.

#include "race/car.h"

namespace odelia {

class EnemyCar : public Car {
 public:
  static constexpr double TRAFFIC_SPEED = 15;
  EnemyCar() { speed = TRAFFIC_SPEED; }

 protected:
  void showLook() override;
};

}  // namespace odelia

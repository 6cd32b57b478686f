#pragma once
// A car's wheel: drawn round its origin, it turns as the car drives.

#include "core/entity.h"

namespace odelia {

class Wheel : public Entity {
 public:
  // Adds the degrees to the wheel's rotation.
  void rotateWheel(double amount = 0) { setRotation(rotation() + amount); }
};

}  // namespace odelia

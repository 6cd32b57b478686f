#pragma once
// The player's steering of the current tick, read from the arrow keys.

namespace odelia {

class PlayerBrain {
 public:
  // Reads the keys in the order UP, LEFT, DOWN, RIGHT, so DOWN wins over UP and RIGHT over LEFT.
  void brainUpdate();
  // No steering.
  void clear() {
    gDOWN = 0;
    gRIGHT = 0;
  }

  // -1, 0 or +1: up or down the road, and back or forward along it.
  double gDOWN = 0;
  double gRIGHT = 0;
};

}  // namespace odelia

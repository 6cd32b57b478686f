#pragma once
// The player's car: steered with the arrow keys, kept on the road band the world writes into the
// game clip, and braked to a stop at the destination. The world scrolls by its speed.

#include "race/car.h"
#include "race/player_brain.h"

namespace odelia {

class Player : public Car {
 public:
  static constexpr double START_SPEED = 30;
  static constexpr double STEERING_RATE = 7;
  // Steering along the road is this much slower than across it.
  static constexpr double ALONG_ROAD_FACTOR = 0.8;
  // Steering moves are scaled by the speed over this.
  static constexpr double STEERING_SPEED_UNIT = 15;
  // The car's x range while its x-bounds are on.
  static constexpr double MIN_X = 110;
  static constexpr double MAX_X = 900;

  using Car::update;
  // One tick: wheels, steering, the road band, the x-bounds, the brakes. The player's car takes
  // nothing from the arguments of the vehicles' update.
  void update(Player&, double) override { update(); }
  void update();
  // Brakes on for the rest of the race: the car slows by 1 a tick down to 0.
  void applyBreaks() { breaking = true; }

  double playerSpeed = START_SPEED;
  PlayerBrain brain;
  bool breaking = false;
  // Clamps x to MIN_X..MAX_X.
  bool limitBounds = false;
  // Steering off (the intro and the autopilot).
  bool brainDead = false;
  double WASDspeed = STEERING_RATE;

 protected:
  void showLook() override { stop(); }

 private:
  // Clamps y to the band of the game clip's roadLimitDown (upper edge) and roadLimitUp (lower).
  void keepOnRoad();
};

}  // namespace odelia

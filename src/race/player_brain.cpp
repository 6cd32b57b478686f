/*
 * Clears the steering before each read, so a released key stops steering at once.
 */
#include "race/player_brain.h"

#include "core/input.h"

namespace odelia {

void PlayerBrain::brainUpdate() {
  clear();
  if (Input::kd("UP")) gDOWN = -1;
  if (Input::kd("LEFT")) gRIGHT = -1;
  if (Input::kd("DOWN")) gDOWN = 1;
  if (Input::kd("RIGHT")) gRIGHT = 1;
}

}  // namespace odelia

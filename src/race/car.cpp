/*
 * Moves a vehicle for one tick relative to the scrolling world, reports it once it is out of
 * range, then runs the collision steps against the player's car.
 */
#include "race/car.h"

#include "race/player.h"
#include "race/race_events.h"

namespace odelia {

void Car::construct() {
  Entity::construct();
  // The look comes first, so that the wheels and hit zone are looked up on the frame that stays.
  showLook();
  wheelBack = platform::childAs<Wheel>(*this, WHEEL_BACK);
  wheelFront = platform::childAs<Wheel>(*this, WHEEL_FRONT);
  hitZone_ = getChildByName(HIT_ZONE);
}

void Car::update(Player& player, double worldSpeed) {
  // At speed 15 in a world moving at 30, x changes by 15 - 30 = -15.
  setX(x() + speed - worldSpeed);
  if (x() < LEAVES_LEFT_OF || x() > LEAVES_RIGHT_OF) {
    RaceEvents::send(*this, RaceEvents::KILL_ME);
    // Taken off the road by whoever heard it: nothing left to do.
    if (!parent()) return;
  }
  turnWheels(speed);
  checkCollide(player);
  bump(player);
}

void Car::turnWheels(double degrees) {
  for (const auto& wheel : {wheelBack, wheelFront})
    if (wheel) wheel->rotateWheel(degrees);
}

void Car::bump(Player& player) const {
  if (!hitZone().hitTestObject(player.hitZone())) return;
  player.setY(player.y() > y() ? player.y() + BUMP : player.y() - BUMP);
}

}  // namespace odelia

#pragma once
// The base of every vehicle on the road. Its update is a traffic car's drive: along the road at
// its own speed while the world scrolls past at the player's, turning its wheels, and nudging the
// player's car aside when their hit zones touch.

#include <memory>

#include "core/entity.h"
#include "race/wheel.h"

namespace odelia {

class Player;

class Car : public Entity {
 public:
  static constexpr const char* WHEEL_BACK = "wheelBack";
  static constexpr const char* WHEEL_FRONT = "wheelFront";
  static constexpr const char* HIT_ZONE = "carHitZone";
  // Beyond these x the car has left the visible road.
  static constexpr double LEAVES_LEFT_OF = -600;
  static constexpr double LEAVES_RIGHT_OF = 1300;
  // How far across the road a touch pushes the player's car.
  static constexpr double BUMP = 10;

  // Shows the car's look, then finds its wheels and hit zone.
  void construct() override;

  virtual void update(Player& player, double worldSpeed);
  virtual void checkCollide(Player&) {}

  // The area that counts in collisions: the child "carHitZone", or the whole car without one.
  const platform::DisplayObject& hitZone() const {
    if (hitZone_) return *hitZone_;
    return *this;
  }

  std::shared_ptr<Wheel> wheelBack;
  std::shared_ptr<Wheel> wheelFront;
  // The car's own speed along the road.
  double speed = 0;

 protected:
  // Chooses the frame the car shows; it is built on frame 1.
  virtual void showLook() {}
  void turnWheels(double degrees);

 private:
  // Pushes the player's car away across the road while the hit zones overlap; at equal y, up.
  void bump(Player& player) const;

  std::shared_ptr<platform::DisplayObject> hitZone_;
};

}  // namespace odelia

#pragma once
// The base of the pickups on the road: they stand still on the road (so they scroll with it),
// report themselves "Collected" the tick the player's car takes them, and "killMe" once they are
// far enough behind it.

#include "core/entity.h"

namespace odelia {

class Player;

class Collectable : public Entity {
 public:
  // Left of this x the pickup is spent.
  static constexpr double LEAVES_LEFT_OF = -1200;

  // Tests the car first, then scrolls with the road.
  void update(Player& player, double worldSpeed = 0);
  // Taken on any overlap with the player's whole car.
  virtual void checkCollide(Player& player);

  // Set once, when the pickup is taken; it is never counted again.
  bool collected = false;

 protected:
  // Marks the pickup taken and reports it.
  void take();
  // Reports the pickup spent while it stands left of the x.
  void leaveRoadLeftOf(double limit);
};

}  // namespace odelia

#pragma once
// A quest item on the road, one of four kinds Odelia needs: its frame shows the kind, its child
// "type" the mission. Taken only by the car's hit zone, it counts itself into the game clip.

#include "race/collectable.h"

namespace odelia {

class Qitem : public Collectable {
 public:
  static constexpr const char* MISSION_MARK = "type";
  static constexpr int TYPES = 4;
  // Left of this x the item is spent.
  static constexpr double LEAVES_LEFT_OF = -900;

  // Built on the first kind, stopped.
  void construct() override;
  // Shows the kind (1 to TYPES; others are brought into that range).
  void setType(int type);
  int type() const { return type_; }
  // The child "type" shows the mission's frame.
  void showMission(int mission);

  // On the first overlap with the car's hit zone: counted in the game clip's qItemsCollected.
  void checkCollide(Player& player) override;

 private:
  int type_ = 1;
};

}  // namespace odelia

#pragma once
// The flower shop: the dress-up screen in which the heroine, in the outfit recorded by the
// wardrobe, gets her bouquet. Same artwork names as Makeover (see makeover.h), except that it has
// no cursor clip ("mouseReplacer" is not looked up); its "done" records the bouquet ("cat17"),
// makes the last race the current mission and goes on to it. On its body "cat1".."cat16",
// "cat17", "under7", "under10" and "under14" are required.

#include "dressup/makeover.h"

namespace odelia {

class FlowerShop : public Makeover {
 public:
  static constexpr int BOUQUET_CATEGORY = 17;
  static constexpr int LAST_RACE_MISSION = 5;
  static constexpr int RACE_VARIANT = 1;

  static Setup flowerShopSetup();

  FlowerShop();

 protected:
  void create() override;

 private:
  // Dresses the body in the outfit of the game's look record.
  void syncCats();
};

}  // namespace odelia

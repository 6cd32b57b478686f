/*
 * Sets up the dress-up screen for the bouquet: the settings go to the Makeover constructor, and
 * create() lets the base screen reset the body before the recorded outfit is put back on it.
 */
#include "dressup/flower_shop.h"

#include "shell/game.h"

namespace odelia {

Makeover::Setup FlowerShop::flowerShopSetup() {
  return {.cursorClip = false,
          .pageButtonsZoom = false,
          .bodyFollowsCategory = true,
          .releaseMovesUnder10 = false,
          .selectsMusic = false,
          .rewiresDone = true,
          .panelStartX = -207.75,
          .panelInX = 61.45,
          .firstRecorded = BOUQUET_CATEGORY,
          .lastRecorded = BOUQUET_CATEGORY,
          .doneMission = LAST_RACE_MISSION,
          .nextScreen = Game::RACEGAME_TAG,
          .nextVariant = RACE_VARIANT};
}

FlowerShop::FlowerShop() : Makeover(flowerShopSetup()) {}

void FlowerShop::create() {
  Makeover::create();
  // Has to come after the base create(), whose stopCategories() would otherwise reset the restored
  // outfit.
  syncCats();
}

void FlowerShop::syncCats() {
  auto game = Game::singleton();
  auto body = this->body();
  if (!game || !body) return;
  BodyLook(*body).restore(game->makeoverCats(), FIRST_OUTFIT_CATEGORY, LAST_OUTFIT_CATEGORY, true);
}

}  // namespace odelia

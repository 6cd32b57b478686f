#include "dressup/flower_shop.h"

namespace odelia {

Makeover::Setup FlowerShop::flowerShopSetup() { return {.cursorClip = false}; }

FlowerShop::FlowerShop() : Makeover(flowerShopSetup()) {}

void FlowerShop::create() { Makeover::create(); }

}  // namespace odelia

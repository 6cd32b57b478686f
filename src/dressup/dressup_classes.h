#pragma once
// Links the dress-up screens' symbols to their classes in the class registry:
//   "Makeover"       the wardrobe screen (Makeover)
//   "FlowerShop"     the bouquet screen (FlowerShop)
//   "EndScreenFinal" the final screen (EndScreenFinal)
//   "CategoryZone"   the paint zone "catZone" on the body (a plain Entity: clicks on it paint)

namespace odelia {

void registerDressupClasses();

}  // namespace odelia

/*
 * Defines four names in the shared class registry, taking the paint zone's name from Makeover so
 * that both use the same spelling.
 */
#include "dressup/dressup_classes.h"

#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "platform/library/symbol_library.h"

namespace odelia {

void registerDressupClasses() {
  auto& registry = platform::ClassRegistry::instance();
  registry.define<Makeover>("Makeover");
  registry.define<FlowerShop>("FlowerShop");
  registry.define<EndScreenFinal>("EndScreenFinal");
  registry.define<Entity>(Makeover::CATEGORY_ZONE_CLASS);
}

}  // namespace odelia

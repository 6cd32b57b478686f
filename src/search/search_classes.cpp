/*
 * Registers one factory per hidden-object scene under its class name; both build the same class
 * and differ only in the static Scene used.
 */
#include "search/search_classes.h"

#include <memory>

#include "platform/library/symbol_library.h"
#include "search/hidden_objects.h"

namespace odelia {

void registerSearchClasses() {
  auto& registry = platform::ClassRegistry::instance();
  for (const HiddenObjects::Scene* scene : {&HiddenObjects::FIRST, &HiddenObjects::SECOND})
    registry.define(scene->className, [scene] { return std::make_shared<HiddenObjects>(*scene); });
}

}  // namespace odelia

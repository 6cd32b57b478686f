#include "care/care_classes.h"

#include "care/stea.h"
#include "platform/library/symbol_library.h"

namespace odelia {

void registerCareClasses() {
  auto& registry = platform::ClassRegistry::instance();
  registry.define<Stea>("Stea");
}

}  // namespace odelia

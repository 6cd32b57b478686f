#pragma once
// Links the hidden-object scenes' symbols to their classes in the class registry.

namespace odelia {

void registerSearchClasses();

}  // namespace odelia

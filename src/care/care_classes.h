#pragma once
// Links the care games' symbols to their classes in the class registry.

namespace odelia {

void registerCareClasses();

}  // namespace odelia

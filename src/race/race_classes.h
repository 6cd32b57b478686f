#pragma once
// Links the race's symbols to their classes in the class registry.

namespace odelia {

void registerRaceClasses();

}  // namespace odelia

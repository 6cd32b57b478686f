#pragma once
// Links the game's clip classes to the names its artwork uses.

namespace odelia {

// Registers every class of the game with platform::ClassRegistry; call it before loading the library.
void registerGameClasses();

}  // namespace odelia

#include "search/hidden_objects.h"

#include "shell/game.h"

namespace odelia {

const HiddenObjects::Scene HiddenObjects::FIRST{"HiddenObjects", 5, Game::FACIAL_TAG, true};
const HiddenObjects::Scene HiddenObjects::SECOND{"HiddenObjects2", 6, Game::HAIRCIAL_TAG, false};

}  // namespace odelia

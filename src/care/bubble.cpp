#include "care/bubble.h"

namespace odelia {

void Bubble::construct() {}

}  // namespace odelia

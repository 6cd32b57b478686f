#include "care/care_screen.h"

namespace odelia {

void CareScreen::construct() { MenuPanel::construct(); }

void CareScreen::create() { MenuPanel::create(); }

}  // namespace odelia

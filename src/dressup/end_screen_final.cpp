#include "dressup/end_screen_final.h"

namespace odelia {

void EndScreenFinal::construct() {
  MenuPanel::construct();
  setGameZone("");
}

void EndScreenFinal::create() { MenuPanel::create(); }

}  // namespace odelia

/*
 * Looks up the destination clips by name at construction and leaves the wrap length to a script on
 * frame 1.
 */
#include "race/background.h"

namespace odelia {

void Background::construct() {
  ScrollingStrip::construct();
  for (int i = 0; i < DESTINATIONS; ++i) {
    destination[i] = getChildByName(DESTINATION_NAMES[i]);
    if (destination[i]) destination[i]->setVisible(false);
  }
}

void Background::takeLengthOnFirstFrame(double length) {
  addFrameScript(1, [this, length] { bgLenght = length; });
}

}  // namespace odelia

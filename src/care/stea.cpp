#include "care/stea.h"

#include "core/library_symbol.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace odelia {

void Stea::construct() {
  Entity::construct();
  // A sparkle over a zone or an object must not keep the pointer from it.
  setMouseEnabled(false);
  setMouseChildren(false);
  addFrameScript(LAST_FRAME, [this] {
    stop();
    remove();
  });
}

void Stea::place(double x, double y, double scale) {
  setScale(scale);
  setX(x);
  setY(y);
}

void Stea::playAnimation() {
  gotoAndPlay(1);
  SoundList::singleton().getSound("Cling")->play();
}

std::shared_ptr<Stea> Stea::burst(const platform::MovieClip& source, platform::DisplayObjectContainer& parent,
                                  double x, double y, double scale) {
  auto stea = buildSymbol<Stea>(source, "Stea");
  if (!stea) return nullptr;
  stea->place(x, y, scale);
  parent.addChild(stea);
  stea->playAnimation();
  return stea;
}

}  // namespace odelia

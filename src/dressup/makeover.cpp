#include "dressup/makeover.h"

#include <utility>

#include "shell/pause_overlay.h"

namespace odelia {

Makeover::Setup Makeover::wardrobeSetup() {
  return {.startZoomScale = 3, .startZoomPoint = platform::Point{-1487.85, -50}, .nextScreen = "FlowerShop"};
}

Makeover::Makeover() : Makeover(wardrobeSetup()) {}

Makeover::Makeover(Setup setup) : setup_(std::move(setup)) {}

void Makeover::create() { MenuPanel::create(); }

void Makeover::destroy() { MenuPanel::destroy(); }

}  // namespace odelia

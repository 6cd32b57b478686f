/*
 * Steers the root timeline through the preloader or straight to the game, and turns button presses
 * into outbound links. Construction scripts frames 1 and 2, makes this the root that other code
 * finds through BaseMain, and picks the camera class. The click handlers take an address from
 * Const or from the pressed object's properties and hand it to GrownUpsGate.
 */
#include "shell/main_flash.h"

#include "core/const.h"
#include "core/grown_ups_gate.h"
#include "promo/advert_extension.h"
#include "shell/game.h"
#include "shell/menu_panel.h"
#include "shell/thumb_button.h"
#include "snapshot/camera_class.h"
#include "snapshot/flash_camera.h"

namespace odelia {

namespace {

constexpr int PRELOADER_FRAME = 2;

// Null for a call without an event or for a target that is not a display object, so callers must
// check.
platform::DisplayObject* pressedObject(platform::MouseEvent* event) {
  return event ? dynamic_cast<platform::DisplayObject*>(event->currentTarget()) : nullptr;
}

}  // namespace

void MainFlash::construct() {
  BaseMain::construct();
  // Frame 2 holds the preloader; a start on a named screen goes straight to the game on frame 3.
  addFrameScript(1, [this] { gotoAndPlay(Game::startScreen().empty() ? PRELOADER_FRAME : 3); });
  addFrameScript(PRELOADER_FRAME, [this] { startAdverts(); });
  becomeSingleton();
  version = FLASH_VERSION;
  CameraClass::setClassType<FlashCamera>();
}

// The adsloaded flag limits initialisation to the first call, while each call asks for an
// interstitial.
void MainFlash::startAdverts() {
  if (!adsloaded) {
    AdvertExtension::singleton().initialize(Const::values().ADVERT_UNIT_ID);
    adsloaded = true;
  }
  admob_call();
}

void MainFlash::handleGamesClick(platform::MouseEvent*) {
  GrownUpsGate::openLink(Const::values().ALTERNATE_LINK.empty() ? Const::values().GAME_PORTAL_FLASH + analitics : Const::values().ALTERNATE_LINK);
}

void MainFlash::handleThumbClick(platform::MouseEvent* event) {
  platform::DisplayObject* thumb = pressedObject(event);
  if (!thumb) return;
  // A missing property counts as empty text, so a thumbnail without a name opens its link with
  // only the suffix added.
  GrownUpsGate::openLink(thumb->stringProperty(ThumbButton::THUMB_LINK).value_or("") + analitics +
                    thumb->stringProperty(ThumbButton::THUMB_NAME).value_or(""));
}

void MainFlash::handleLogoClick(platform::MouseEvent* event) {
  if (platform::DisplayObject* pressed = pressedObject(event)) pressed->setProperty(MenuPanel::GAME_ZONE, "logo");
  handleGamesClick(event);
}

void MainFlash::handleFacebookPause(platform::MouseEvent*) { GrownUpsGate::openLink(Const::values().SOCIAL_PAGE_LINK); }

void MainFlash::admob_call() { AdvertExtension::singleton().loadInterstitial("", Const::values().ADVERT_UNIT_ID); }

}  // namespace odelia

#include "shell/main_flash.h"

#include "dressup/camera_class.h"
#include "dressup/flash_camera.h"
#include "platform/os/url.h"
#include "promo/advert_extension.h"
#include "shell/const.h"
#include "shell/game.h"
#include "shell/menu_panel.h"
#include "shell/thumb_button.h"

namespace odelia {

namespace {

constexpr int kPreloaderFrame = 2;

platform::DisplayObject* pressedObject(platform::MouseEvent* event) {
  return event ? dynamic_cast<platform::DisplayObject*>(event->currentTarget()) : nullptr;
}

}  // namespace

void MainFlash::construct() {
  BaseMain::construct();
  // Frame 2 holds the preloader; a start on a named screen goes straight to the game on frame 3.
  addFrameScript(1, [this] { gotoAndPlay(Game::startScreen.empty() ? kPreloaderFrame : 3); });
  addFrameScript(kPreloaderFrame, [this] { startAdverts(); });
  becomeSingleton();
  version = FLASH_VERSION;
  CameraClass::setClassType<FlashCamera>();
}

void MainFlash::startAdverts() {
  if (!adsloaded) {
    AdvertExtension::singleton().initialize(Const::ADVERT_UNIT_ID);
    adsloaded = true;
  }
  admob_call();
}

void MainFlash::handleGamesClick(platform::MouseEvent*) {
  platform::openUrl(Const::ALTERNATE_LINK.empty() ? Const::GAME_PORTAL_FLASH + analitics : Const::ALTERNATE_LINK);
}

void MainFlash::handleThumbClick(platform::MouseEvent* event) {
  platform::DisplayObject* thumb = pressedObject(event);
  if (!thumb) return;
  platform::openUrl(thumb->stringProperty(ThumbButton::THUMB_LINK).value_or("") + analitics +
                    thumb->stringProperty(ThumbButton::THUMB_NAME).value_or(""));
}

void MainFlash::handleLogoClick(platform::MouseEvent* event) {
  if (platform::DisplayObject* pressed = pressedObject(event)) pressed->setProperty(MenuPanel::GAME_ZONE, "logo");
  handleGamesClick(event);
}

void MainFlash::handleFacebookPause(platform::MouseEvent*) { platform::openUrl(Const::SOCIAL_PAGE_LINK); }

void MainFlash::admob_call() { AdvertExtension::singleton().loadInterstitial("", Const::ADVERT_UNIT_ID); }

}  // namespace odelia

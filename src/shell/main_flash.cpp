#include "shell/main_flash.h"

#include "dressup/camera_class.h"
#include "dressup/flash_camera.h"
#include "shell/game.h"

namespace odelia {

void MainFlash::construct() {
  BaseMain::construct();
  // Frame 2 holds the preloader; a start on a named screen goes straight to the game on frame 3.
  addFrameScript(1, [this] { gotoAndPlay(Game::startScreen.empty() ? 2 : 3); });
  becomeSingleton();
  version = FLASH_VERSION;
  CameraClass::setClassType<FlashCamera>();
}

}  // namespace odelia

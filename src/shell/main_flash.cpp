#include "shell/main_flash.h"

#include "dressup/camera_class.h"
#include "dressup/flash_camera.h"

namespace odelia {

void MainFlash::construct() {
  BaseMain::construct();
  addFrameScript(1, [this] { gotoAndPlay(2); });
  becomeSingleton();
  version = FLASH_VERSION;
  CameraClass::setClassType<FlashCamera>();
}

}  // namespace odelia

/*
 * Gives the rest of the program one current root, held weakly in the platform context. A root
 * enters that slot through becomeSingleton, and singleton, currentVersion and the click callbacks
 * look it up at each use. Masking runs separately, once the assets are loaded.
 */
#include "core/base_main.h"

#include "core/asset_loading.h"
#include "platform/context.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace odelia {

namespace {

// Wrapping the pointer gives the context a distinct type to look the slot up by.
struct RootSlot {
  std::weak_ptr<BaseMain> root;
};

std::weak_ptr<BaseMain>& theRoot() { return platform::Context::current().service<RootSlot>().root; }

}  // namespace

std::shared_ptr<BaseMain> BaseMain::singleton() { return theRoot().lock(); }

std::string BaseMain::currentVersion() {
  auto root = singleton();
  return root ? root->version : FLASH_VERSION;
}

std::function<void(platform::MouseEvent&)> BaseMain::callback(Handler handler) {
  return [handler](platform::MouseEvent& event) {
    // The locked pointer keeps the root alive during the call, and the virtual call reaches a
    // derived root's override.
    if (auto root = singleton()) (root.get()->*handler)(&event);
  };
}

void BaseMain::construct() {
  // A weak pointer, so the waiting list does not keep a discarded root alive.
  std::weak_ptr<BaseMain> self = std::static_pointer_cast<BaseMain>(this->self());
  AssetLoading::instance().whenComplete([self] {
    if (auto root = self.lock()) root->drawMask();
  });
}

// construct does not call this; until it is called, singleton returns null and currentVersion
// gives "flash".
void BaseMain::becomeSingleton() { theRoot() = std::static_pointer_cast<BaseMain>(self()); }

void BaseMain::drawMask() {
  auto holder = platform::childAs<platform::DisplayObjectContainer>(*this, MAIN_MASK);
  if (!holder) return;
  auto rectangle = std::make_shared<platform::Shape>();
  rectangle->fillRect({0, 0, platform::Stage::WIDTH, platform::Stage::HEIGHT}, 0x000000);
  holder->addChild(rectangle);
  // The rectangle masks the root: nothing outside the content area shows, and it is not drawn.
  setMask(rectangle);
}

void BaseMain::handleGamesClick(platform::MouseEvent*) {}
void BaseMain::handleThumbClick(platform::MouseEvent*) {}
void BaseMain::handleLogoClick(platform::MouseEvent*) {}
void BaseMain::handleFacebookPause(platform::MouseEvent*) {}
void BaseMain::admob_call() {}

}  // namespace odelia

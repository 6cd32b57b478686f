#include "shell/preloader_splash.h"

#include <cmath>

#include "core/asset_loading.h"
#include "core/base_main.h"
#include "core/keyboard_focus.h"
#include "core/library_symbol.h"
#include "platform/display/container.h"

namespace odelia {

namespace {

void openGamesLink(platform::Event& event) {
  if (auto root = BaseMain::singleton()) root->handleGamesClick(dynamic_cast<platform::MouseEvent*>(&event));
}

}  // namespace

platform::MovieClip* PreloaderSplash::root() const { return dynamic_cast<platform::MovieClip*>(parent()); }

void PreloaderSplash::construct() {
  Entity::construct();
  addFrameScript(BUTTONS_FRAME, [this] { stop(); });
  addFrameScript(LAST_FRAME, [this] { stop(); });
  if (auto* holder = root()) holder->stop();
  if (auto bar = platform::childAs<platform::MovieClip>(*this, LOADING_BAR)) bar->stop();
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&PreloaderSplash::step));
}

void PreloaderSplash::create() {
  Entity::create();
  if (auto zone = getChildByName(CLICK_ZONE)) {
    zone->setUseHandCursor(true);
    listenWhileVisible(zone, platform::MouseEvent::CLICK, platform::makeListener(openGamesLink));
  }
}

void PreloaderSplash::holdTitleArt() {
  auto holder = std::make_shared<platform::Sprite>();
  holder->setName(TITLE_ART_AHEAD);
  holder->setMouseEnabled(false);
  holder->setMouseChildren(false);
  for (const auto& [symbol, scale] : TITLE_ART)
    if (auto art = buildSymbol<platform::DisplayObject>(*this, symbol)) {
      art->setScale(scale);
      holder->addChild(art);
    }
  addChildAt(holder, 0);
}

void PreloaderSplash::step(platform::Event&) {
  KeyboardFocus::install(*this);
  wireButtons();
  if (!loadComplete) fillBar();
}

void PreloaderSplash::wireButtons() {
  using platform::MouseEvent;
  for (const char* name : GAMES_BUTTONS)
    if (auto button = getChildByName(name))
      listenWhileVisibleEx(button, MouseEvent::CLICK, platform::makeListener(openGamesLink));
  if (auto play = getChildByName(PLAY_BUTTON))
    listenWhileVisibleEx(play, MouseEvent::CLICK, listener(&PreloaderSplash::handlePlayClick));
}

// One frame a tick at most, never back: towards the share loaded when the total is known, else
// straight on to the end. Nothing loaded yet holds the bar at its start.
void PreloaderSplash::fillBar() {
  auto bar = platform::childAs<platform::MovieClip>(*this, LOADING_BAR);
  if (!bar) return;
  const AssetLoading& loading = AssetLoading::instance();
  const int last = bar->totalFrames();
  if (loading.bytesTotal() != 0) {
    const double ratio = static_cast<double>(loading.bytesLoaded()) / static_cast<double>(loading.bytesTotal());
    if (bar->currentFrame() < std::lround(last * ratio)) bar->nextFrame();
    if (bar->currentFrame() == last && ratio == 1) handleLoadComplete();
  } else if (bar->currentFrame() < last) {
    bar->nextFrame();
  } else {
    handleLoadComplete();
  }
}

void PreloaderSplash::handleLoadComplete() {
  loadComplete = true;
  holdTitleArt();
  play();
}

void PreloaderSplash::handlePlayClick(platform::Event&) {
  if (auto* holder = root()) holder->nextFrame();
}

}  // namespace odelia

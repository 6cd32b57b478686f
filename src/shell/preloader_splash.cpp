/*
 * Drives the preloader from one listener on the frame tick. While loading runs, step moves the
 * bar; the tick that finds the bar full sets loadComplete, adds the title's art and lets the
 * timeline play, and later ticks prepare pointer outlines instead. Stop scripts hold the timeline
 * on its buttons frame and its last frame, and the play button's click moves the root on by one
 * frame.
 */
#include "shell/preloader_splash.h"

#include <cmath>
#include <string>

#include "core/asset_loading.h"
#include "core/base_main.h"
#include "core/keyboard_focus.h"
#include "core/library_symbol.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"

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

// Each piece where the title's first frame places it: a raster is made only for what shows on
// the stage, at the scale it shows.
void PreloaderSplash::holdTitleArt() {
  auto holder = std::make_shared<platform::Sprite>();
  holder->setName(TITLE_ART_AHEAD);
  holder->setMouseEnabled(false);
  holder->setMouseChildren(false);
  for (const char* symbol : TITLE_ART) {
    const platform::Placement* placement = titlePlacementOf(symbol);
    auto art = placement ? buildSymbol<platform::DisplayObject>(*this, symbol) : nullptr;
    if (!art) continue;
    art->setPosition({placement->x, placement->y});
    art->setScaleX(placement->scaleX);
    art->setScaleY(placement->scaleY);
    art->setRotation(placement->rotation);
    holder->addChild(art);
  }
  addChildAt(holder, 0);
}

// Looks only at layers whose first keyframe is on frame 1, since a layer that begins later has
// nothing there. The first match in layer order wins. The result points into the library's own
// definition, so it must not outlive it.
const platform::Placement* PreloaderSplash::titlePlacementOf(const std::string& symbol) const {
  const platform::SymbolDef* title = library() ? library()->find(TITLE_SYMBOL) : nullptr;
  if (title)
    for (const platform::Layer& layer : title->timeline.layers)
      if (!layer.keyframes.empty() && layer.keyframes.front().frame == 1)
        for (const platform::Placement& placement : layer.keyframes.front().placements)
          if (placement.symbol == symbol) return &placement;
  platform::Trace::write("the title does not place '" + symbol + "' on its first frame: not held ahead");
  return nullptr;
}

void PreloaderSplash::step(platform::Event&) {
  KeyboardFocus::install(*this);
  // Repeated each tick because getChildByName finds only the children present now, and the
  // timeline may bring a button in on a later frame.
  wireButtons();
  if (loadComplete)
    prepareNextHitOutline();
  else
    fillBar();
}

// The outline is made by the graphic's first pointer test inside its bounds, and kept by the
// graphic, which every instance of its symbol shares.
void PreloaderSplash::prepareNextHitOutline() {
  platform::GraphicPtr next;
  forEachDescendant([&](platform::DisplayObject& object) {
    auto* shape = dynamic_cast<platform::Shape*>(&object);
    // The set is keyed by graphic, not by shape, so shapes that share a graphic are handled once.
    if (!next && shape && shape->graphic() && !outlined_.contains(shape->graphic())) next = shape->graphic();
  });
  if (!next) return;
  // Recorded whatever the test returns, so the next tick goes on to another graphic.
  outlined_.insert(next);
  const platform::Rect box = next->bounds(false);
  // The centre is used because it lies within the bounds: with x 10 and width 40 the test is made
  // at x 30. Only the side effect is wanted, not the answer.
  next->hitTest({box.x + box.width / 2, box.y + box.height / 2});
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
    // With 100 frames and half the bytes loaded the target is frame 50: a bar at 30 steps to 31, a
    // bar at 50 waits.
    if (bar->currentFrame() < std::lround(last * ratio)) bar->nextFrame();
    // The last frame alone does not prove that loading is over, because the target is rounded: 100
    // frames at a ratio of 0.996 already give frame 100. Hence the second test.
    if (bar->currentFrame() == last && ratio == 1) handleLoadComplete();
  } else if (bar->currentFrame() < last) {
    bar->nextFrame();
  } else {
    handleLoadComplete();
  }
}

void PreloaderSplash::handleLoadComplete() {
  // From here on step no longer calls fillBar, so the bar cannot complete a second time and add
  // the art again.
  loadComplete = true;
  holdTitleArt();
  play();
}

void PreloaderSplash::handlePlayClick(platform::Event&) {
  if (auto* holder = root()) holder->nextFrame();
}

}  // namespace odelia

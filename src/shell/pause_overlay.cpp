/*
 * Runs the pause panel as two chains of tweens, in which the completion of one step starts the
 * next: fade, drop and pop on opening, then rise and fade on closing. The object refers weakly to
 * the screen, overlay, panel and buttons and locks them at each step, so a chain simply ends when
 * its target has gone. The pause button is looked up on the screen itself, the others in the panel
 * inside the overlay.
 */
#include "shell/pause_overlay.h"

#include "core/base_main.h"
#include "platform/tween/tween.h"

namespace odelia {

namespace {

constexpr double FADE_IN_SECONDS = 0.5;
constexpr double PANEL_DROP_SECONDS = 0.7;
constexpr double POP_SECONDS = 0.5;
constexpr double RISE_SECONDS = 0.5;
constexpr double FADE_OUT_SECONDS = 0.5;

}  // namespace

std::shared_ptr<PauseOverlay> PauseOverlay::attach(MenuPanel& screen) {
  auto overlay = std::make_shared<PauseOverlay>(Passkey{}, screen);
  // Wiring has to wait until make_shared returns: wire calls shared_from_this, which throws while
  // no shared_ptr owns the object, as inside the constructor.
  overlay->wire();
  return overlay;
}

PauseOverlay::PauseOverlay(Passkey, MenuPanel& screen)
    : screen_(std::static_pointer_cast<MenuPanel>(screen.self())),
      overlay_(platform::childAs<platform::DisplayObjectContainer>(screen, PAUSE_POP_UP)) {
  // The panel is a child of the overlay, not of the screen. Without an overlay it stays empty, and
  // wire then does nothing.
  if (auto overlay = overlay_.lock()) panel_ = platform::childAs<platform::DisplayObjectContainer>(*overlay, POP_UP);
  if (auto panel = panel_.lock())
    for (const char* name : {RESUME_BUTTON, MORE_GAMES_BUTTON, FACEBOOK_BUTTON, LOGO_BUTTON})
      if (auto button = platform::childAs<MovieButton>(*panel, name)) panelButtons_.push_back(button);
}

void PauseOverlay::wire() {
  auto screen = screen_.lock();
  auto overlay = overlay_.lock();
  auto panel = panel_.lock();
  if (!screen || !overlay || !panel) return;
  auto self = shared_from_this();
  MovieButton::setButtonClick(screen->getChildByName(PAUSE_BUTTON).get(), MovieButton::bind(self, &PauseOverlay::open));
  MovieButton::setButtonClick(panel->getChildByName(RESUME_BUTTON).get(),
                              MovieButton::bind(self, &PauseOverlay::close));
  MovieButton::setButtonClick(panel->getChildByName(MORE_GAMES_BUTTON).get(),
                              BaseMain::callback(&BaseMain::handleGamesClick));
  MovieButton::setButtonClick(panel->getChildByName(FACEBOOK_BUTTON).get(),
                              BaseMain::callback(&BaseMain::handleFacebookPause));
  MovieButton::setButtonClick(panel->getChildByName(LOGO_BUTTON).get(), BaseMain::callback(&BaseMain::handleLogoClick));
  // This is the state open starts from: it shows the overlay and lets the panel travel from y -289
  // to 326, but does not place the panel first.
  overlay->setVisible(false);
  panel->setY(RESTING_Y);
}

void PauseOverlay::open(platform::MouseEvent&) {
  auto screen = screen_.lock();
  auto overlay = overlay_.lock();
  if (!screen || !overlay) return;
  screen->setGameZone(PAUSE_ZONE);
  overlay->setVisible(true);
  overlay->setAlpha(0);
  // The buttons shrink before the fade begins, so they are out of sight while the panel drops and
  // popButtons can grow them from nothing.
  for (const auto& weak : panelButtons_)
    if (auto button = weak.lock()) button->setScale(0);
  platform::Tween::to(overlay, FADE_IN_SECONDS, {.properties = {{"alpha", 1}}, .onComplete = [weak = weak_from_this()] {
                                                  if (auto self = weak.lock()) self->dropPanel();
                                                }});
}

void PauseOverlay::dropPanel() {
  auto panel = panel_.lock();
  if (!panel) return;
  platform::Tween::to(
      panel, PANEL_DROP_SECONDS,
      {.properties = {{"y", SHOWN_Y}}, .ease = platform::easing::bounceOut, .onComplete = [weak = weak_from_this()] {
         if (auto self = weak.lock()) self->popButtons();
       }});
}

void PauseOverlay::popButtons() {
  for (const auto& weak : panelButtons_)
    if (auto button = weak.lock())
      platform::Tween::to(button, POP_SECONDS, {.properties = {{"scaleX", 1}, {"scaleY", 1}}});
}

void PauseOverlay::close(platform::MouseEvent&) {
  auto screen = screen_.lock();
  auto panel = panel_.lock();
  if (!screen || !panel) return;
  // The zone label is cleared at the click, while the overlay stays visible for another second:
  // 0.5 s of rise, then 0.5 s of fade.
  screen->setGameZone("");
  platform::Tween::to(
      panel, RISE_SECONDS,
      {.properties = {{"y", RESTING_Y}}, .ease = platform::easing::bounceIn, .onComplete = [weak = weak_from_this()] {
         if (auto self = weak.lock()) self->fadeOut();
       }});
}

void PauseOverlay::fadeOut() {
  auto overlay = overlay_.lock();
  if (!overlay) return;
  platform::Tween::to(overlay, FADE_OUT_SECONDS, {.properties = {{"alpha", 0}}, .onComplete = [weak = overlay_] {
                                                   if (auto hidden = weak.lock()) hidden->setVisible(false);
                                                 }});
}

}  // namespace odelia

/*
 * Wires the shared buttons to the root's link handlers and the sound list, and brings promotional
 * thumbnails in with tweens. Creation runs initializePanel, which ends by hiding the thumbnails
 * and asking for the feed; the answer, at once or later, goes to makeThumbs, which fills and pops
 * in those it can. Thumbnails are looked up by child name each time, with no list kept here.
 * Destruction has to end their tweens, since the pulse repeats without limit.
 */
#include "shell/menu_panel.h"

#include <algorithm>

#include "core/base_main.h"
#include "platform/display/stage.h"
#include "platform/tween/tween.h"
#include "shell/thumb_button.h"
#include "sound/sound_list.h"

namespace odelia {

namespace {

constexpr double POP_IN_SECONDS = 0.5;
constexpr double PULSE_SECONDS = 1;
constexpr double PULSE_SCALE = 0.9;

platform::TweenValues scaleTo(double scale) { return {{"scaleX", scale}, {"scaleY", scale}}; }

// Every music switch under the container shows whether music is on, except the clicked one,
// which turns to its other face by itself once its callback returns.
void showMusicState(const platform::DisplayObjectContainer& container, const platform::EventDispatcher* clicked,
                    bool on) {
  for (const auto& child : container.children()) {
    // Only the clicked switch itself is passed over; the search still goes down into the children
    // of every container.
    if (child.get() != clicked && child->name() == MenuPanel::MUSIC_BUTTON)
      if (auto music = std::dynamic_pointer_cast<MovieButtonCheck>(child)) music->setChecked(on);
    if (auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
      showMusicState(*inner, clicked, on);
  }
}

void switchMusic(platform::MouseEvent& click) {
  SoundList& sounds = SoundList::singleton();
  // The sound list handles the click first, so the state read below for the other switches is the
  // new one.
  sounds.handleGlobalChange(&click);
  const auto* button = dynamic_cast<const platform::DisplayObject*>(click.currentTarget());
  if (const platform::Stage* stage = button ? button->stage() : nullptr)
    showMusicState(*stage, click.currentTarget(), sounds.isMusicPlaying);
}

}  // namespace

void MenuPanel::construct() {
  Entity::construct();
  stop();
}

void MenuPanel::create() {
  Entity::create();
  initializePanel();
}

void MenuPanel::destroy() {
  // A thumbnail missing from the artwork comes back null and is skipped.
  for (const auto& thumb : thumbs())
    if (thumb) platform::Tween::killTweensOf(thumb.get());
  Entity::destroy();
}

void MenuPanel::initializePanel() {
  MovieButton::setButtonNameClick(this, LOGO_BUTTON, BaseMain::callback(&BaseMain::handleLogoClick));
  MovieButton::setButtonNameClick(this, GAMES_BUTTON, BaseMain::callback(&BaseMain::handleGamesClick));
  MovieButton::setButtonNameClick(this, MUSIC_BUTTON, switchMusic);
  if (auto music = platform::childAs<MovieButtonCheck>(*this, MUSIC_BUTTON))
    music->setChecked(SoundList::singleton().isMusicPlaying);
  initializeThumbs();
}

MenuPanel::Thumbs MenuPanel::thumbs() const {
  Thumbs found;
  for (int i = 0; i < THUMB_COUNT; ++i)
    found[i] = platform::childAs<MovieButton>(*this, THUMB_TAG + std::to_string(i + 1));
  return found;
}

void MenuPanel::initializeThumbs() {
  const Thumbs found = thumbs();
  // One missing thumbnail is enough to leave the others untouched: nothing is hidden and no feed
  // is requested.
  if (!std::all_of(found.begin(), found.end(), [](const auto& thumb) { return thumb != nullptr; })) return;
  for (const auto& thumb : found) thumb->setVisible(false);
  // Held weakly because the feed may complete after the screen is gone; the answer is then
  // dropped.
  std::weak_ptr<MenuPanel> self = std::static_pointer_cast<MenuPanel>(this->self());
  requestFeedItems([self](const FeedItems& feed) {
    if (auto panel = self.lock()) panel->makeThumbs(feed);
  });
}

void MenuPanel::makeThumbs(const FeedItems& feed) {
  const Thumbs found = thumbs();
  for (int i = 0; i < THUMB_COUNT; ++i) {
    MovieButton* thumb = found[i].get();
    if (!thumb || thumb->clickFunction) continue;
    if (!feed.hasAddress) {
      // Without a feed address the thumbnail appears with its own artwork. With one, thumb1 takes
      // feed place 0 and so on, and a place lacking a picture or a link leaves its thumbnail
      // hidden.
      setFinalThumb(*thumb);
    } else if (i < static_cast<int>(feed.thumbs.size()) && feed.thumbs[i].picture && !feed.thumbs[i].link.empty()) {
      fillThumb(*thumb, feed.thumbs[i]);
      setFinalThumb(*thumb);
    }
  }
}

// Keeps only child 0 of the thumbnail's artwork and lays the feed's picture over it.
void MenuPanel::fillThumb(MovieButton& thumb, const FeedThumb& item) {
  while (thumb.numChildren() > 1) thumb.removeChildAt(thumb.numChildren() - 1);
  thumb.setProperty(ThumbButton::THUMB_LINK, item.link);
  const double width = thumb.numberProperty(ThumbButton::PICTURE_WIDTH).value_or(ThumbButton::DEFAULT_PICTURE_WIDTH);
  const double height = thumb.numberProperty(ThumbButton::PICTURE_HEIGHT).value_or(ThumbButton::DEFAULT_PICTURE_HEIGHT);
  item.picture->setWidth(width);
  item.picture->setHeight(height);
  // Shifts the picture left and up by half its size: 100 by 80 gives (-50, -40).
  item.picture->setPosition({-width / 2, -height / 2});
  thumb.addChild(item.picture);
}

void MenuPanel::setFinalThumb(MovieButton& thumb) {
  thumb.setVisible(true);
  // Scale 0 is the starting point of the pop-in, which tweens up to 1.
  thumb.setScale(0);
  thumb.setUseHandCursor(true);
  thumb.setMouseChildren(false);
  thumb.clickFunction = BaseMain::callback(&BaseMain::handleThumbClick);
  animate(thumb.self());
}

void MenuPanel::animate(const std::shared_ptr<platform::DisplayObject>& thumb) {
  if (!thumb) return;
  std::weak_ptr<platform::DisplayObject> pulsing = thumb;
  // The pulse starts only when the pop-in completes, so the two never drive the scale together. It
  // then goes from 1 to 0.9 in one second and back in the next.
  platform::Tween::to(thumb, POP_IN_SECONDS, {.properties = scaleTo(1), .onComplete = [pulsing] {
                                               if (auto target = pulsing.lock())
                                                 platform::Tween::to(
                                                     target, PULSE_SECONDS,
                                                     {.properties = scaleTo(PULSE_SCALE), .repeat = -1, .yoyo = true});
                                             }});
}

}  // namespace odelia

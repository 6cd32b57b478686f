/*
 * Gives clip buttons their faces, click sound and callbacks. construct stops the clip and attaches
 * the pointer handlers, which show a frame and then run the stored callback. The static setters
 * find their target through asButton, which lets null pass in silence but reports an object of
 * another class. The two subclasses reuse this, one to flip between two faces, the other to add a
 * disabled face.
 */
#include "core/movie_button.h"

#include <climits>

#include "platform/misuse.h"

#include "core/base_main.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace odelia {

namespace {

constexpr int AHEAD_OF_EVERY_LISTENER = INT_MAX;
constexpr const char* CLICK_SOUND = "Click";

MovieButton* asButton(platform::DisplayObject* object, std::string_view path) {
  auto* button = dynamic_cast<MovieButton*>(object);
  if (object && !button)
    platform::Misuse::report("'" + std::string(path) + "' is not a clip button; its callback is not set");
  return button;
}

}  // namespace

void MovieButton::construct() {
  Entity::construct();
  setUseHandCursor(true);
  // The frames are faces, not an animation, so the clip must not play through them.
  stop();
  using platform::MouseEvent;
  const auto click = listener(&MovieButton::handleClick);
  listenWhileVisible(this, MouseEvent::MOUSE_DOWN, click, false, AHEAD_OF_EVERY_LISTENER);
  listenWhileVisible(this, MouseEvent::MOUSE_UP, click, false, AHEAD_OF_EVERY_LISTENER);
  // Only here does construct hook up handleRoll, the method that runs the roll callbacks.
  if (BaseMain::currentVersion() == BaseMain::FLASH_VERSION) {
    const auto roll = listener(&MovieButton::handleRoll);
    listenWhileVisible(this, MouseEvent::MOUSE_OVER, roll, false, AHEAD_OF_EVERY_LISTENER);
    listenWhileVisible(this, MouseEvent::MOUSE_OUT, roll, false, AHEAD_OF_EVERY_LISTENER);
  } else if (rollFrameNumber != 0) {
    // Without roll handling a release shows the normal face; a button that keeps its own frame
    // (the music switch) keeps doing so.
    rollFrameNumber = 1;
  }
}

void MovieButton::setButtonClick(platform::DisplayObject* button, Callback callback) {
  // An empty callback is ignored here, so clearing goes through removeButtonClick;
  // setButtonNameClick does store an empty one.
  if (!callback) return;
  if (auto* target = asButton(button, button ? button->name() : "")) target->clickFunction = std::move(callback);
}

void MovieButton::removeButtonClick(platform::DisplayObject* button) {
  if (auto* target = asButton(button, button ? button->name() : "")) target->clickFunction = nullptr;
}

void MovieButton::setButtonNameClick(platform::DisplayObject* container, std::string_view path, Callback callback) {
  if (auto* target = asButton(Util::getDisplayObjectByPath(container, path).get(), path))
    target->clickFunction = std::move(callback);
}

void MovieButton::removeButtonNameClick(platform::DisplayObject* container, std::string_view path) {
  setButtonNameClick(container, path, nullptr);
}

void MovieButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  setMouseEnabled(enabled);
  setUseHandCursor(enabled);
}

void MovieButton::handleClick(platform::MouseEvent& event) {
  // Checked here as well as in pointer targeting, since an event can be dispatched straight to the
  // button.
  if (!enabled_) return;
  if (event.type() == platform::MouseEvent::MOUSE_DOWN) {
    SoundList::singleton().getSound(CLICK_SOUND)->play();
    showFrame(clickFrameNumber);
  } else if (event.type() == platform::MouseEvent::MOUSE_UP) {
    // The frame changes before the callback runs, so a frame the callback chooses is not
    // overwritten here.
    showFrame(rollFrameNumber);
    // A copy: the callback may replace itself (or take the button away) while it runs.
    if (Callback callback = clickFunction) callback(event);
  }
}

void MovieButton::handleRoll(platform::MouseEvent& event) {
  if (!enabled_) return;
  const bool over = event.type() == platform::MouseEvent::MOUSE_OVER;
  showFrame(over ? rollFrameNumber : normalFrameNumber);
  // Copied for the same reason as in handleClick; an empty function is passed over.
  if (Callback callback = over ? rollInFunction : rollOutFunction) callback(event);
}

void MovieButton::showFrame(int frame) {
  if (frame != 0) gotoAndStop(frame);
}

// Zeros turn showFrame into a no-op, so presses and rolls leave the face that shows the checked
// state. construct also leaves a roll frame of 0 alone.
MovieButtonCheck::MovieButtonCheck() { normalFrameNumber = rollFrameNumber = clickFrameNumber = 0; }

void MovieButtonCheck::setChecked(bool checked) {
  checked_ = checked;
  gotoAndStop(checked ? 1 : 2);
}

void MovieButtonCheck::handleClick(platform::MouseEvent& event) {
  MovieButton::handleClick(event);
  // enabled is read after the base call, so a callback that disables the button also prevents the
  // flip.
  if (enabled() && event.type() == platform::MouseEvent::MOUSE_UP) setChecked(!checked_);
}

void MovieButtonDisabled::setEnabled(bool enabled) {
  MovieButton::setEnabled(enabled);
  // Enabling shows the normal face even if the pointer is already over the button.
  showFrame(enabled ? normalFrameNumber : disabledFrameNumber);
}

}  // namespace odelia

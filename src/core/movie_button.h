#pragma once
// A clip drawn as a button: frame 1 normal, 2 pointer over, 3 pressed. It shows the right frame,
// plays "Click" on press and calls its one callback, clickFunction, on release. Screens never
// listen to a button's pointer events; they set or clear its callback, usually by child name.
//
// A button registers its pointer listeners once, when it is built, through the clip registry:
// they end when it first leaves the stage, so it serves for its first stay only.

#include <functional>
#include <memory>
#include <string_view>

#include "core/entity.h"
#include "platform/events/event.h"

namespace odelia {

class MovieButton : public Entity {
 public:
  using Callback = std::function<void(platform::MouseEvent& event)>;

  void construct() override;

  // Sets the button's callback when both are given; otherwise changes nothing.
  static void setButtonClick(platform::DisplayObject* button, Callback callback);
  static void removeButtonClick(platform::DisplayObject* button);
  // Finds the button by child name or path (Util::getDisplayObjectByPath) and sets its callback,
  // also to none. A missing button is passed over.
  static void setButtonNameClick(platform::DisplayObject* container, std::string_view path, Callback callback);
  static void removeButtonNameClick(platform::DisplayObject* container, std::string_view path);
  // A callback that runs the method on the object while the object exists.
  template <class T>
  static Callback bind(const std::shared_ptr<T>& object, void (T::*method)(platform::MouseEvent&)) {
    return [weak = std::weak_ptr<T>(object), method](platform::MouseEvent& event) {
      if (auto target = weak.lock()) (target.get()->*method)(event);
    };
  }

  bool enabled() const { return enabled_; }
  // Also takes the button out of pointer targeting and hides the hand cursor while disabled.
  virtual void setEnabled(bool enabled);

  // Pointer press: "Click" and the pressed frame. Pointer release: the roll frame, then the
  // callback, whether or not the press began on this button. Nothing while disabled.
  virtual void handleClick(platform::MouseEvent& event);
  // Pointer over and out: the roll or normal frame, then the roll callbacks. Nothing while disabled.
  void handleRoll(platform::MouseEvent& event);

  Callback clickFunction;
  Callback rollInFunction;
  Callback rollOutFunction;
  // 0 means: leave the frame as it is.
  int normalFrameNumber = 1;
  int rollFrameNumber = 2;
  int clickFrameNumber = 3;

 protected:
  // Shows the frame and stops there; 0 changes nothing.
  void showFrame(int frame);

 private:
  bool enabled_ = true;
};

// An on/off button (the music switch): frame 1 checked, frame 2 unchecked. Its callback runs
// before it flips, so the callback sees the face of the state before the click.
class MovieButtonCheck : public MovieButton {
 public:
  MovieButtonCheck();
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  void handleClick(platform::MouseEvent& event) override;

 private:
  bool checked_ = true;
};

// A button with a disabled face.
class MovieButtonDisabled : public MovieButton {
 public:
  void setEnabled(bool enabled) override;
  int disabledFrameNumber = 4;
};

}  // namespace odelia

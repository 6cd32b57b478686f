#pragma once
// Play by keyboard. The layer on top of the stage that keeps a focus on one of the clip buttons a
// pointer could press there and draws its ring round it. Tab and Shift+Tab go through the buttons
// in reading order, the arrow keys to the nearest one in their direction; Enter or Space presses
// the focused button as a pointer would (down on the key going down, up and click on it coming
// up, so the button shows the same frames and plays the same sound); Escape presses the close or
// resume button of an open pop-up. A pop-up that covers the focused button takes the focus, and
// gives it back when it closes. The ring shows from the first key that moves the focus until
// the pointer is used again.
//
// While a screen steers with the arrow keys (the race running), they are its own.

#include <functional>
#include <memory>
#include <vector>

#include "core/entity.h"
#include "core/movie_button.h"

namespace odelia {

class KeyboardFocus : public Entity {
 public:
  static constexpr const char* SYMBOL = "KeyboardFocus";
  static constexpr const char* NAME = "keyboardFocus";
  static constexpr const char* RING = "ring";
  // The ring's art is this wide when unscaled, and stands this far outside the button's bounds.
  static constexpr double RING_ART_SIZE = 100;
  static constexpr double RING_MARGIN = 4;

  // Puts the layer, built from the clip's library, on top of the clip's stage, once per stage.
  static void install(platform::MovieClip& source);
  // While the function says so, the arrow keys steer instead of moving the focus; an empty
  // function gives them back.
  static void lendArrowKeys(std::function<bool()> whileSteering);

  // The buttons the focus can go to now, in reading order.
  std::vector<std::shared_ptr<MovieButton>> reachableButtons() const;
  std::shared_ptr<MovieButton> focused() const { return focused_.lock(); }
  bool ringShown() const;

 protected:
  void create() override;

 private:
  void handleKeyDown(platform::KeyboardEvent& event);
  void handleKeyUp(platform::KeyboardEvent& event);
  void handlePointer(platform::MouseEvent& event);
  void follow(platform::Event& event);
  void showRing();

  void moveInReadingOrder(int step);
  void moveToward(double dx, double dy);
  void focus(const std::shared_ptr<MovieButton>& button);
  void pressFocused();
  void releasePressed();
  // When the window loses the keyboard.
  void dropPress(platform::Event& event);
  void pressPopUpCloser();
  // Sends a pointer event to the button at the point the pointer would press it.
  void sendPointer(MovieButton& button, const char* type);
  bool stillReachable(const MovieButton& button) const;
  void keepOnTop();

  std::weak_ptr<MovieButton> focused_;
  std::weak_ptr<MovieButton> pressed_;
  // The button the focus had when a pop-up covered it.
  std::weak_ptr<MovieButton> coveredFocus_;
  unsigned pressKey_ = 0;
  bool shiftDown_ = false;
  bool sendingPointer_ = false;
  // From the first key that moves the focus until the pointer is used.
  bool keyboardMode_ = false;
  int framesWithoutFocus_ = 0;
};

}  // namespace odelia

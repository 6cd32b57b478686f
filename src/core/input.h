#pragma once
// Polled input: which keys are held, which went down or came up since the last clear, and where
// the pointer is. Also turns a pointer release, the pointer leaving the window and the loss of
// focus into one notification on the stage, MOUSE_UP_OR_LOST.

#include <concepts>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "platform/display/stage.h"

namespace odelia {

class Input {
 public:
  static constexpr const char* MOUSE_UP_OR_LOST = "mouseUpOrLost";

  // Only the first call has any effect while its stage exists. With clearEachFrame, clear runs on
  // every frame tick after the stage's other frame-tick listeners.
  static void initialize(const std::shared_ptr<platform::Stage>& stage, bool clearEachFrame = true);
  static bool initialized();
  // Forgets the keys that went down or came up; held keys stay held.
  static void clear();

  // Whether any of the named keys is held (kd), went down (kp) or came up (ku) since the last
  // clear. Names: "UP", "DOWN", "LEFT", "RIGHT" and the lower-case letters; others match nothing.
  template <std::convertible_to<std::string_view>... Names>
  static bool kd(const Names&... names) { return anyOf(keysDown(), {std::string_view(names)...}); }
  template <std::convertible_to<std::string_view>... Names>
  static bool kp(const Names&... names) { return anyOf(keysPressed(), {std::string_view(names)...}); }
  template <std::convertible_to<std::string_view>... Names>
  static bool ku(const Names&... names) { return anyOf(keysUp(), {std::string_view(names)...}); }

  // The key code of a name of the table above.
  static std::optional<unsigned> keyCode(std::string_view name);

  static const std::set<unsigned>& keysDown();
  static const std::set<unsigned>& keysPressed();
  static const std::set<unsigned>& keysUp();

  // The last pointer position in stage coordinates, and seen from an object.
  static platform::Point mousePos();
  static platform::Point mousePositionIn(const platform::DisplayObject& object);
  // True after any pointer event; false once the pointer left the window or focus was lost.
  static bool mouseTrackable();
  // True once any pointer event was seen.
  static bool mouseDetected();
  static bool mouseIsDown();
  // The stage given to initialize, while it exists.
  static std::shared_ptr<platform::Stage> stage();

 private:
  static bool anyOf(const std::set<unsigned>& keys, std::initializer_list<std::string_view> names);
};

}  // namespace odelia

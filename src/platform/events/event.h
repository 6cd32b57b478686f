#pragma once
// Notifications sent through the display tree and by services, and the classic names of their types.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
 public:
  // Display-list lifecycle.
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  // Broadcast once per tick to every dispatcher that listens, on the stage or not.
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* FRAME_CONSTRUCTED = "frameConstructed";
  static constexpr const char* EXIT_FRAME = "exitFrame";
  static constexpr const char* RENDER = "render";  // only after Stage::invalidate()
  // Application and window.
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  // Services.
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";
  static constexpr const char* OPEN = "open";
  static constexpr const char* CANCEL = "cancel";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = delete;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }
  // Valid while the event is being dispatched.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }

  // The current object's other listeners still run; no further object is visited.
  void stopPropagation() { stopped_ = true; }
  // Nothing else runs, not even the current object's remaining listeners.
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  void preventDefault() { if (cancelable_) prevented_ = true; }
  bool isDefaultPrevented() const { return prevented_; }
  bool propagationStopped() const { return stopped_; }
  bool immediatePropagationStopped() const { return stoppedNow_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
};

// Pointer events. Touch fingers arrive as the pointer.
class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* CLICK = "click";

  MouseEvent(std::string type, double stageX, double stageY, bool buttonDown, bool bubbles = true)
      : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY), buttonDown(buttonDown) {}
  double stageX;
  double stageY;
  bool buttonDown;
  // The pointer in the coordinates of the current target; set by the dispatcher for display objects.
  double localX = 0;
  double localY = 0;
};

// Key codes are the classic ones: LEFT 37, UP 38, RIGHT 39, DOWN 40, A–Z 65–90.
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";
  KeyboardEvent(std::string type, unsigned keyCode, unsigned charCode = 0)
      : Event(std::move(type), true), keyCode(keyCode), charCode(charCode) {}
  unsigned keyCode;
  unsigned charCode;
};

// A two-finger pinch: scale factors since the previous gesture event.
class TransformGestureEvent : public Event {
 public:
  static constexpr const char* GESTURE_ZOOM = "gestureZoom";
  enum class Phase { Begin, Update, End };
  TransformGestureEvent(Phase phase, double scaleX, double scaleY, double stageX, double stageY)
      : Event(GESTURE_ZOOM, true), phase(phase), scaleX(scaleX), scaleY(scaleY), stageX(stageX),
        stageY(stageY) {}
  Phase phase;
  double scaleX;
  double scaleY;
  double stageX;
  double stageY;
};

class ProgressEvent : public Event {
 public:
  static constexpr const char* PROGRESS = "progress";
  ProgressEvent(std::string type, uint64_t bytesLoaded, uint64_t bytesTotal)
      : Event(std::move(type)), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}
  uint64_t bytesLoaded;
  uint64_t bytesTotal;
};

class ErrorEvent : public Event {
 public:
  static constexpr const char* ERROR = "error";
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* SECURITY_ERROR = "securityError";
  ErrorEvent(std::string type, std::string text) : Event(std::move(type)), text(std::move(text)) {}
  std::string text;
};

// A generated sound asks for its next block: the listener appends stereo float frames to `data`.
class SampleDataEvent : public Event {
 public:
  static constexpr const char* SAMPLE_DATA = "sampleData";
  explicit SampleDataEvent(double position) : Event(SAMPLE_DATA), position(position) {}
  double position;          // in frames since the sound started
  std::vector<float> data;  // interleaved left, right
};

}  // namespace platform

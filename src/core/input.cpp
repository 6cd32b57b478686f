/*
 * Listeners on the stage write key and pointer events into one InputState held by the current
 * platform context, and the Input getters read it back whenever game code polls. initialize comes
 * first, since it attaches those listeners; until then the getters answer from an empty state.
 * Held keys stay until their key-up, while the pressed and released sets grow until clear empties
 * them, by default on each ENTER_FRAME.
 */
#include "core/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/context.h"
#include "platform/trace.h"

namespace odelia {

namespace {

struct KeyName {
  std::string_view name;
  unsigned code;
};

constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyz";

// The names game code polls, with the classic key codes: the arrows, and each lower-case letter
// for the key of that letter.
constexpr auto KEY_TABLE = [] {
  std::array<KeyName, 4 + LETTERS.size()> table{{{"UP", 38}, {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39}}};
  // Letter i goes to slot 4 + i with code 65 + i: "c" has i = 2, so it lands in slot 6 with code
  // 67. Its name is a view into LETTERS, which outlives the table's builder.
  for (std::size_t i = 0; i < LETTERS.size(); ++i) table[4 + i] = {LETTERS.substr(i, 1), unsigned(65 + i)};
  return table;
}();

// Pointer coordinates this far out are placeholders, not positions.
constexpr double FAR_OFF_STAGE = 900000;

struct InputState {
  // Weak, so the state does not keep the stage alive, and its expiry is what lets initialize start
  // over.
  std::weak_ptr<platform::Stage> stage;
  platform::Point mousePos;
  bool mouseTrackable = false;
  bool mouseDetected = false;
  bool mouseIsDown = false;
  bool initialized = false;
  std::set<unsigned> keysDown;
  std::set<unsigned> keysPressed;
  std::set<unsigned> keysUp;
};

InputState& state() { return platform::Context::current().service<InputState>(); }

void updatePosition(const platform::MouseEvent& event) {
  InputState& s = state();
  // A placeholder x keeps the last real position, though the flags below are still set.
  if (std::abs(event.stageX) < FAR_OFF_STAGE) s.mousePos = {event.stageX, event.stageY};
  s.mouseTrackable = s.mouseDetected = true;
}

void sendUpOrLost() {
  if (auto stage = state().stage.lock()) {
    platform::Event notice(Input::MOUSE_UP_OR_LOST);
    stage->dispatchEvent(notice);
  }
}

void onKeyDown(platform::KeyboardEvent& event) {
  InputState& s = state();
  // insert tells whether the key was up until now, so repeated key-downs from a held key do not
  // count as new presses after a clear.
  if (s.keysDown.insert(event.keyCode).second) s.keysPressed.insert(event.keyCode);
}

void onKeyUp(platform::KeyboardEvent& event) {
  InputState& s = state();
  // A tap that starts and ends between two clears leaves its code in both keysPressed and keysUp,
  // so polling still finds it.
  s.keysUp.insert(event.keyCode);
  s.keysDown.erase(event.keyCode);
}

void onMouseDown(platform::MouseEvent& event) {
  state().mouseIsDown = true;
  updatePosition(event);
}

void onMouseUp(platform::MouseEvent& event) {
  state().mouseIsDown = false;
  updatePosition(event);
  // Sent last, so a listener that polls during the notice already reads the button as up and the
  // new position.
  sendUpOrLost();
}

// The pointer left the window, or the application lost focus.
void onPointerLost(platform::Event&) {
  state().mouseIsDown = false;
  sendUpOrLost();
  // Lowered only after the notice, so its listeners still read the earlier value.
  state().mouseTrackable = false;
}

// The listeners live for the whole run; the stage holds them too.
struct InputListeners {
  platform::Listener clear = platform::makeListener([](platform::Event&) { Input::clear(); });
  platform::Listener keyDown = platform::makeListenerFor<platform::KeyboardEvent>(onKeyDown);
  platform::Listener keyUp = platform::makeListenerFor<platform::KeyboardEvent>(onKeyUp);
  platform::Listener mouseDown = platform::makeListenerFor<platform::MouseEvent>(onMouseDown);
  platform::Listener mouseUp = platform::makeListenerFor<platform::MouseEvent>(onMouseUp);
  platform::Listener mouseMove = platform::makeListenerFor<platform::MouseEvent>(updatePosition);
  platform::Listener pointerLost = platform::makeListener(onPointerLost);
};

// Built on first use and shared by later calls. The handlers look up state() on each event instead
// of capturing it, so one set serves a new stage as well.
const InputListeners& listeners() {
  static const InputListeners all;
  return all;
}

}  // namespace

void Input::initialize(const std::shared_ptr<platform::Stage>& stage, bool clearEachFrame) {
  InputState& s = state();
  if (s.initialized && !s.stage.expired()) return;
  if (!stage) {
    platform::Trace::write("Input::initialize: no stage given; input stays off");
    return;
  }
  // A stage that is gone leaves nothing behind: the new one starts with no keys held.
  s = InputState{};
  s.initialized = true;
  s.mousePos = stage->mousePosition();
  const InputListeners& l = listeners();
  // Without this listener the caller must call clear, or a key pressed once keeps answering to kp.
  if (clearEachFrame) stage->addEventListener(platform::Event::ENTER_FRAME, l.clear, false, -1000);
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, l.keyDown);
  stage->addEventListener(platform::KeyboardEvent::KEY_UP, l.keyUp);
  stage->addEventListener(platform::MouseEvent::MOUSE_DOWN, l.mouseDown);
  stage->addEventListener(platform::MouseEvent::MOUSE_UP, l.mouseUp);
  stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, l.mouseMove);
  // Leaving and deactivating share one handler; if both happen, the notice goes out twice.
  stage->addEventListener(platform::Event::MOUSE_LEAVE, l.pointerLost);
  stage->addEventListener(platform::Event::DEACTIVATE, l.pointerLost);
  s.stage = stage;
}

bool Input::initialized() { return state().initialized; }

void Input::clear() {
  state().keysPressed.clear();
  state().keysUp.clear();
}

std::optional<unsigned> Input::keyCode(std::string_view name) {
  // The match is exact and case-sensitive: "a" gives 65, "A" gives nothing.
  auto it = std::find_if(KEY_TABLE.begin(), KEY_TABLE.end(), [&](const KeyName& k) { return k.name == name; });
  if (it == KEY_TABLE.end()) return std::nullopt;
  return it->code;
}

bool Input::anyOf(const std::set<unsigned>& keys, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
    const auto code = keyCode(name);
    return code && keys.count(*code) != 0;
  });
}

// These are the live sets, which later events and clear change; copy one to keep a snapshot.
const std::set<unsigned>& Input::keysDown() { return state().keysDown; }
const std::set<unsigned>& Input::keysPressed() { return state().keysPressed; }
const std::set<unsigned>& Input::keysUp() { return state().keysUp; }

platform::Point Input::mousePos() { return state().mousePos; }

platform::Point Input::mousePositionIn(const platform::DisplayObject& object) {
  return object.globalToLocal(state().mousePos);
}

bool Input::mouseTrackable() { return state().mouseTrackable; }
bool Input::mouseDetected() { return state().mouseDetected; }
bool Input::mouseIsDown() { return state().mouseIsDown; }
std::shared_ptr<platform::Stage> Input::stage() { return state().stage.lock(); }

}  // namespace odelia

/*
 * Turns key presses into focus moves and pointer events on the clip buttons of the stage. install
 * adds one layer per stage, and create hooks its handlers to stage events. Tab, the arrows and
 * Escape each work from a fresh list of the buttons that pressPoint accepts. On every frame follow
 * keeps the layer topmost and, in keyboard mode, has showRing check the focus, replace it when
 * unreachable and place the ring. A press by Enter or Space has two halves, joined by pressKey_
 * and pressed_: key-down sends MOUSE_DOWN, key-up sends MOUSE_UP and CLICK.
 */
#include "core/keyboard_focus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/library_symbol.h"
#include "platform/app/input_router.h"
#include "platform/context.h"

namespace odelia {

namespace {

constexpr unsigned TAB_KEY = 9;
constexpr unsigned ENTER_KEY = 13;
constexpr unsigned SHIFT_KEY = 16;
constexpr unsigned ESCAPE_KEY = 27;
constexpr unsigned SPACE_KEY = 32;
constexpr unsigned LEFT_KEY = 37;
constexpr unsigned UP_KEY = 38;
constexpr unsigned RIGHT_KEY = 39;
constexpr unsigned DOWN_KEY = 40;
// Buttons whose centres lie within this height of a row's first button read as one row.
constexpr double ROW_HEIGHT = 40;
// Going by arrow, a button off to the side counts this many times its sideways distance.
constexpr double SIDEWAYS_WEIGHT = 2;
// While the focused button is out of reach, the buttons are looked over again this often.
constexpr int RESCAN_FRAMES = 10;
// The names that mark the button that closes a pop-up, in lower case.
constexpr std::string_view POP_UP_CLOSERS[] = {"close", "resume"};

struct ArrowKeyLoan {
  std::function<bool()> whileSteering;
};

ArrowKeyLoan& arrowKeyLoan() { return platform::Context::current().service<ArrowKeyLoan>(); }

bool arrowKeysSteer() {
  const auto& steering = arrowKeyLoan().whileSteering;
  // Calling an empty std::function throws, so emptiness is tested first. The function is asked
  // again at each arrow key, so its answer may change at any time.
  return steering && steering();
}

platform::Point centreOf(const platform::DisplayObject& object) {
  // Bounds are taken in stage coordinates, so buttons from different containers can be compared.
  const platform::Rect bounds = object.getBounds(object.stage());
  return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

// Whether the pointer at the point would press the button (target it or something inside it).
bool pressesAt(const platform::InputRouter& router, const MovieButton& button, platform::Point point) {
  const platform::DisplayObjectPtr target = router.targetAt(point);
  // The target may be a part inside the button, so the walk goes up through the parents. Reaching
  // the top without meeting the button means something else takes the pointer there.
  for (const platform::DisplayObject* object = target.get(); object; object = object->parent())
    if (object == &button) return true;
  return false;
}

// Where a pointer on the stage would press the button: its centre, or failing that a point half
// way out to a side; none when it is disabled, covered, hidden or off the stage.
std::optional<platform::Point> pressPoint(const MovieButton& button) {
  platform::Stage* stage = button.stage();
  if (!stage || !button.enabled()) return std::nullopt;
  const platform::InputRouter router(std::static_pointer_cast<platform::Stage>(stage->self()));
  const platform::Rect bounds = button.getBounds(stage);
  const platform::Rect stageRect{0, 0, platform::Stage::WIDTH, platform::Stage::HEIGHT};
  // A quarter of the full size is half way from the centre to a side. A button 80 by 40 centred on
  // (100, 100) is tried at (100, 100), (80, 100), (120, 100), (100, 90) and (100, 110), and the
  // first point that presses it wins.
  const double halfX = bounds.width / 4, halfY = bounds.height / 4;
  const platform::Point centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
  for (const platform::Point offset : {platform::Point{0, 0}, platform::Point{-halfX, 0}, platform::Point{halfX, 0},
                                       platform::Point{0, -halfY}, platform::Point{0, halfY}}) {
    const platform::Point point{centre.x + offset.x, centre.y + offset.y};
    if (stageRect.contains(point) && pressesAt(router, button, point)) return point;
  }
  return std::nullopt;
}

void collectButtons(const platform::DisplayObjectContainer& container, const platform::DisplayObject& skipped,
                    std::vector<std::shared_ptr<MovieButton>>& found) {
  for (const auto& child : container.children()) {
    // An invisible container is passed over with everything in it.
    if (child.get() == &skipped || !child->visible()) continue;
    if (auto button = std::dynamic_pointer_cast<MovieButton>(child)) {
      // A button is not searched further, so buttons nested inside another one are not collected.
      if (pressPoint(*button)) found.push_back(button);
    } else if (auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child)) {
      collectButtons(*inner, skipped, found);
    }
  }
}

// Top to bottom by rows, each row left to right.
void sortInReadingOrder(std::vector<std::shared_ptr<MovieButton>>& buttons) {
  auto byY = [](const auto& a, const auto& b) { return centreOf(*a).y < centreOf(*b).y; };
  auto byX = [](const auto& a, const auto& b) { return centreOf(*a).x < centreOf(*b).x; };
  std::stable_sort(buttons.begin(), buttons.end(), byY);
  for (auto row = buttons.begin(); row != buttons.end();) {
    const double top = centreOf(**row).y;
    // The distance is taken from the row's first button, not from the previous one, so a slanting
    // line of buttons cannot chain into one row. With centres at heights 100, 130 and 145, the
    // first two form a row and 145 starts the next. The first button is at distance 0, so end lies
    // beyond row and the loop advances.
    auto end = std::find_if(row, buttons.end(), [top](const auto& b) { return centreOf(*b).y - top >= ROW_HEIGHT; });
    std::stable_sort(row, end, byX);
    row = end;
  }
}

bool closesPopUp(const MovieButton& button) {
  std::string name = button.name();
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // A closer may stand anywhere in the name, so "btnClose" counts as well as "close".
  return std::any_of(std::begin(POP_UP_CLOSERS), std::end(POP_UP_CLOSERS),
                     [&name](std::string_view closer) { return name.find(closer) != std::string::npos; });
}

}  // namespace

void KeyboardFocus::install(platform::MovieClip& source) {
  platform::Stage* stage = source.stage();
  if (!stage || stage->getChildByName(NAME)) return;
  auto layer = buildSymbol<KeyboardFocus>(source, SYMBOL);
  if (!layer) return;
  // This name is what the check above finds on a later call, which keeps the layer to one per
  // stage.
  layer->setName(NAME);
  stage->addChild(layer);
}

void KeyboardFocus::lendArrowKeys(std::function<bool()> whileSteering) {
  arrowKeyLoan().whileSteering = std::move(whileSteering);
}

void KeyboardFocus::create() {
  // The layer lies above the buttons. If it or its ring took the pointer, pressPoint would find
  // the focused button covered by its own ring.
  setMouseEnabled(false);
  setMouseChildren(false);
  // Later uses of the ring test for null. Without a ring, ringShown stays false, so Enter and
  // Space press nothing, while Escape still works.
  if (!getChildByName(RING)) platform::Misuse::report("the keyboard's focus layer has no '" + std::string(RING) + "'");
  if (auto ring = getChildByName(RING)) ring->setVisible(false);
  listenWhileVisible(stage(), platform::KeyboardEvent::KEY_DOWN, listener(&KeyboardFocus::handleKeyDown));
  listenWhileVisible(stage(), platform::KeyboardEvent::KEY_UP, listener(&KeyboardFocus::handleKeyUp));
  listenWhileVisible(stage(), platform::MouseEvent::MOUSE_DOWN, listener(&KeyboardFocus::handlePointer));
  listenWhileVisible(stage(), platform::MouseEvent::MOUSE_MOVE, listener(&KeyboardFocus::handlePointer));
  listenWhileVisible(stage(), platform::Event::ENTER_FRAME, listener(&KeyboardFocus::follow));
  listenWhileVisible(stage(), platform::Event::DEACTIVATE, listener(&KeyboardFocus::dropPress));
}

std::vector<std::shared_ptr<MovieButton>> KeyboardFocus::reachableButtons() const {
  std::vector<std::shared_ptr<MovieButton>> buttons;
  if (platform::Stage* stage = this->stage()) collectButtons(*stage, *this, buttons);
  sortInReadingOrder(buttons);
  return buttons;
}

bool KeyboardFocus::ringShown() const {
  auto ring = getChildByName(RING);
  return keyboardMode_ && ring && ring->visible();
}

void KeyboardFocus::handleKeyDown(platform::KeyboardEvent& event) {
  // Noted before the check on pressKey_, so a Shift that goes down during a press is known once
  // the press ends.
  if (event.keyCode == SHIFT_KEY) shiftDown_ = true;
  // While Enter or Space holds a button down, the focus stays where it is.
  if (pressKey_ != 0) return;
  switch (event.keyCode) {
    case TAB_KEY: moveInReadingOrder(shiftDown_ ? -1 : 1); break;
    case LEFT_KEY: case RIGHT_KEY: case UP_KEY: case DOWN_KEY:
      if (arrowKeysSteer()) break;
      // The pair is a unit step in stage coordinates, where y grows downward: Left gives (-1, 0),
      // Down gives (0, 1).
      moveToward(event.keyCode == LEFT_KEY ? -1 : event.keyCode == RIGHT_KEY ? 1 : 0,
                 event.keyCode == UP_KEY ? -1 : event.keyCode == DOWN_KEY ? 1 : 0);
      break;
    case ENTER_KEY: case SPACE_KEY:
      if (ringShown()) {
        // Set even when pressFocused then finds nothing to press. Until the same key comes up, its
        // repeats and other keys stop at the check above.
        pressKey_ = event.keyCode;
        pressFocused();
      }
      break;
    case ESCAPE_KEY: pressPopUpCloser(); break;
    default: break;
  }
}

void KeyboardFocus::handleKeyUp(platform::KeyboardEvent& event) {
  if (event.keyCode == SHIFT_KEY) shiftDown_ = false;
  // Only the key that began the press ends it: with Enter held, letting go of Space does nothing.
  if (event.keyCode == pressKey_) {
    pressKey_ = 0;
    releasePressed();
  }
}

void KeyboardFocus::handlePointer(platform::MouseEvent&) {
  // Events from sendPointer can reach this stage listener too; without the flag, a press by key
  // would end keyboard mode.
  if (sendingPointer_) return;
  keyboardMode_ = false;
  if (auto ring = getChildByName(RING)) ring->setVisible(false);
}

void KeyboardFocus::moveInReadingOrder(int step) {
  const auto buttons = reachableButtons();
  if (buttons.empty()) return;
  const auto current = std::find(buttons.begin(), buttons.end(), focused());
  const int count = static_cast<int>(buttons.size());
  // With no current place in the list, or after pointer use, Tab starts at the first button and
  // Shift+Tab at the last.
  int next = step > 0 ? 0 : count - 1;
  if (current != buttons.end() && keyboardMode_)
    next = (static_cast<int>(current - buttons.begin()) + step + count) % count;
  focus(buttons[static_cast<size_t>(next)]);
}

void KeyboardFocus::moveToward(double dx, double dy) {
  const auto buttons = reachableButtons();
  const auto current = focused();
  if (buttons.empty()) return;
  if (!current || !keyboardMode_ || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
    focus(buttons.front());
    return;
  }
  const platform::Point from = centreOf(*current);
  // The nearest button within 45 degrees of the arrow; failing that, the nearest on its side.
  std::shared_ptr<MovieButton> best;
  for (const bool withinCone : {true, false}) {
    double bestScore = std::numeric_limits<double>::infinity();
    for (const auto& button : buttons) {
      const platform::Point to = centreOf(*button);
      // along is the distance in the arrow's direction, sideways the distance across it. For Right
      // from (100, 100), a button at (160, 130) has along 60 and sideways 30, so it scores 120;
      // one at (200, 100) scores 100 and wins.
      const double along = (to.x - from.x) * dx + (to.y - from.y) * dy;
      const double sideways = std::abs((to.x - from.x) * dy - (to.y - from.y) * dx);
      if (button == current || along <= 0 || (withinCone && sideways > along)) continue;
      const double score = along + SIDEWAYS_WEIGHT * sideways;
      // The strict comparison leaves a tie with the button that comes first in reading order.
      if (score < bestScore) {
        bestScore = score;
        best = button;
      }
    }
    if (best) break;
  }
  // With nothing on that side the focus stays put; arrows do not wrap round as Tab does.
  if (best) focus(best);
}

void KeyboardFocus::focus(const std::shared_ptr<MovieButton>& button) {
  focused_ = button;
  keyboardMode_ = true;
  showRing();
}

void KeyboardFocus::pressFocused() {
  auto button = focused();
  // Tested again because the button may have been covered or disabled since it took the focus.
  // pressed_ stays unset then, so the key's release sends nothing.
  if (!button || !pressPoint(*button)) return;
  pressed_ = button;
  sendPointer(*button, platform::MouseEvent::MOUSE_DOWN);
}

void KeyboardFocus::releasePressed() {
  auto button = pressed_.lock();
  // Emptied before the events go out, while the local pointer keeps the button alive through the
  // callbacks they run.
  pressed_.reset();
  if (!button || !button->stage()) return;
  sendPointer(*button, platform::MouseEvent::MOUSE_UP);
  // MOUSE_UP runs the button's callback, which may take the button off the stage; then no CLICK
  // follows.
  if (button->stage()) sendPointer(*button, platform::MouseEvent::CLICK);
}

void KeyboardFocus::dropPress(platform::Event&) {
  // The key's release will not be seen: the button goes back to its face without a click, as it
  // does when the pointer leaves it.
  pressKey_ = 0;
  // Shift's release may go unseen as well, and a flag left set would make Tab run backwards.
  shiftDown_ = false;
  auto button = pressed_.lock();
  pressed_.reset();
  if (button) sendPointer(*button, platform::MouseEvent::MOUSE_OUT);
}

void KeyboardFocus::pressPopUpCloser() {
  const auto buttons = reachableButtons();
  // When several names match, the first in reading order is pressed.
  const auto closer = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return closesPopUp(*b); });
  if (closer == buttons.end()) return;
  // releasePressed takes its button from here. The whole press happens on key-down, without
  // pressKey_, and needs no ring showing.
  pressed_ = *closer;
  sendPointer(**closer, platform::MouseEvent::MOUSE_DOWN);
  releasePressed();
}

void KeyboardFocus::sendPointer(MovieButton& button, const char* type) {
  // Worked out for each event, so a button that moved between press and release gets its new
  // point, and one that became unreachable gets no event.
  const std::optional<platform::Point> point = pressPoint(button);
  if (!point) return;
  // The string_view compares the text; two const char pointers would compare addresses.
  const bool down = std::string_view(type) == platform::MouseEvent::MOUSE_DOWN;
  platform::MouseEvent event(type, point->x, point->y, down);
  sendingPointer_ = true;
  button.dispatchEvent(event);
  sendingPointer_ = false;
}

void KeyboardFocus::follow(platform::Event&) {
  // Done outside keyboard mode too, so anything added to the stage since the last frame does not
  // stay above the layer.
  keepOnTop();
  if (keyboardMode_) showRing();
}

void KeyboardFocus::showRing() {
  auto ring = getChildByName(RING);
  if (!ring) return;
  auto button = focused();
  if (!button || !stillReachable(*button)) {
    // Gone with a pop-up that closed: back to the button the pop-up covered.
    if (auto before = coveredFocus_.lock(); before && stillReachable(*before)) {
      // Emptied before the nested call, and before has just passed stillReachable, so the call
      // goes on to place the ring.
      coveredFocus_.reset();
      focused_ = before;
      showRing();
      return;
    }
    // Covered by a pop-up or gone with its screen: the focus goes to the first button there is
    // now, looked for every few frames while there is none.
    if (button && !coveredFocus_.lock()) coveredFocus_ = button;
    // The count goes up before the test, so the list is searched on the first call without a
    // reachable focus, then on the 11th and 21st. This spares hit-testing every button on each
    // frame.
    if (++framesWithoutFocus_ % RESCAN_FRAMES != 1) {
      ring->setVisible(false);
      return;
    }
    const auto buttons = reachableButtons();
    button = buttons.empty() ? nullptr : buttons.front();
    focused_ = button;
  }
  ring->setVisible(button != nullptr);
  if (!button) return;
  framesWithoutFocus_ = 0;
  const platform::Rect bounds = button->getBounds(stage());
  ring->setX(bounds.x + bounds.width / 2);
  ring->setY(bounds.y + bounds.height / 2);
  // A button 192 wide gives (192 + 2 * 4) / 100 = 2, so the art is drawn 200 wide, 4 beyond each
  // side.
  ring->setScaleX((bounds.width + 2 * RING_MARGIN) / RING_ART_SIZE);
  ring->setScaleY((bounds.height + 2 * RING_MARGIN) / RING_ART_SIZE);
}

bool KeyboardFocus::stillReachable(const MovieButton& button) const {
  return button.stage() == stage() && pressPoint(button).has_value();
}

void KeyboardFocus::keepOnTop() {
  platform::Stage* stage = this->stage();
  if (!stage) return;
  const int top = stage->numChildren() - 1;
  // Comparing first avoids reordering the stage's children on frames where the layer is already on
  // top.
  if (stage->getChildAt(top).get() != this) stage->setChildIndex(this, top);
}

}  // namespace odelia

/*
 * Runs a care game as a table of steps, each with a count of tools still to be used. Construction
 * finds the artwork, counts the column buttons into the table and offers the first tool. From then
 * on control alternates: a released button makes a CareTool and presses it, the tool calls
 * takeTool at its start and updateButtons at its end, and updateButtons either offers the next
 * tool or moves the body on a step. Once steps 1 to 7 are used up, a delayed call leaves the
 * screen; the skip button and the cheat word reach the same exit.
 */
#include "care/care_screen.h"

#include <algorithm>
#include <charconv>

#include "care/care_tools.h"
#include "care/progress_bar.h"
#include "care/stea.h"
#include "core/base_main.h"
#include "core/input.h"
#include "core/library_symbol.h"
#include "platform/trace.h"
#include "shell/pause_overlay.h"
#include "shell/transition.h"

namespace odelia {

namespace {

using platform::DisplayObject;
using platform::MovieClip;

bool nameHas(const std::string& name, const char* tag) { return name.find(tag) != std::string::npos; }

// The step and tool digits at the end of a column or tool button's name ("...S_T"); 0 for a
// piece that is not a number.
struct StepAndTool {
  int step = 0;
  int tool = 0;
};

// The whole text must be a number: "3" gives 3, while "n3", "3b" and an empty text give 0.
int numberOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Reads only the last three characters, so a name ending in "3_2" gives step 3, tool 2. Without an
// underscore there the tool is 0; a shorter name is read whole.
StepAndTool stepAndToolOf(const std::string& name) {
  const std::string_view tail = std::string_view(name).substr(name.size() < 3 ? 0 : name.size() - 3);
  const auto cut = tail.find('_');
  if (cut == std::string_view::npos) return {numberOf(tail), 0};
  return {numberOf(tail.substr(0, cut)), numberOf(tail.substr(cut + 1))};
}

// The second piece of the name split at underscores.
std::string secondPiece(const std::string& name) {
  // Unlike stepAndToolOf this cuts at the first underscore of the whole name, so an earlier extra
  // underscore would change the result.
  const auto cut = name.find('_');
  if (cut == std::string::npos) return "";
  const auto next = name.find('_', cut + 1);
  return name.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
}

// Returns null after logging when the child is not found as a T, so callers must check the result.
template <class T = MovieClip>
std::shared_ptr<T> requiredChild(const platform::DisplayObjectContainer& parent, const char* name) {
  auto child = platform::childAs<T>(parent, name);
  if (!child) platform::Trace::write("care screen: '" + parent.name() + "' has no clip '" + name + "'");
  return child;
}

platform::TweenValues scaleTo(double scale) { return {{"scaleX", scale}, {"scaleY", scale}}; }

}  // namespace

CareScreen::CareScreen(CareRules rules) : rules_(std::move(rules)) {}

// The column tweens call back with a plain pointer to this screen and to its column, so they must
// be stopped before either is gone.
CareScreen::~CareScreen() {
  for (const Column* column : {&left_, &right_})
    if (column->path) platform::Tween::killTweensOf(column->path.get());
  platform::Tween::killDelayedCall(end_);
}

double CareScreen::colorSpeed() {
  return BaseMain::currentVersion() == BaseMain::FLASH_VERSION ? DESKTOP_COLOR_SPEED : OTHER_COLOR_SPEED;
}

// Gives 0 for a step outside the table; entry 0 exists only so that steps can be used as indices.
int CareScreen::stepsLeft(int step) const {
  return step >= 0 && step <= STEP_COUNT ? stepsNumber_[static_cast<size_t>(step)] : 0;
}

std::weak_ptr<CareScreen> CareScreen::weakSelf() { return std::static_pointer_cast<CareScreen>(self()); }

const platform::LinePath& CareScreen::leftPath() const { return *left_.path; }
const platform::LinePath& CareScreen::rightPath() const { return *right_.path; }

void CareScreen::construct() {
  MenuPanel::construct();
  setGameZone("");
  steps_ = requiredChild(*this, STEPS_TAG);
  body_ = requiredChild(*this, BODY_TAG);
  mouse_ = requiredChild(*this, MOUSE_TAG);
  text_ = requiredChild(*this, TEXT_TAG);
  // Leaving here also skips the frame listener below, whose handler uses mouse_ without a check.
  if (!steps_ || !body_ || !mouse_ || !text_) {
    platform::Trace::write("care screen '" + name() + "' cannot be played without its artwork");
    return;
  }
  body_->gotoAndStop(1);
  MovieButton::setButtonNameClick(this, GAMES_BUTTON1, BaseMain::callback(&BaseMain::handleGamesClick));
  pause_ = PauseOverlay::attach(*this);
  // The handler holds the screen weakly, because the button belongs to the screen and a strong
  // handle would keep both alive.
  MovieButton::setButtonNameClick(this, SKIP_BUTTON, [weak = weakSelf()](platform::MouseEvent& event) {
    if (auto screen = weak.lock()) screen->clickSkip(&event);
  });
  if (!body_->getChildByName(STAR_SPOT_TAG))
    platform::Trace::write("care screen: the body has no '" + std::string(STAR_SPOT_TAG) + "'");
  initializeMouse();
  // The table must be filled before updateStep runs: with all counts at 0, checkIfNext would
  // schedule the end and run through the steps.
  initLine();
  updateStep();
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&CareScreen::handleEnterFrame));
}

void CareScreen::create() {
  MenuPanel::create();
  if (auto* stage = this->stage()) Input::initialize(std::static_pointer_cast<platform::Stage>(stage->self()), false);
}

// A screen can be taken down while a tool has the system pointer hidden or the end is pending, so
// both are undone here.
void CareScreen::destroy() {
  platform::Tween::killDelayedCall(end_);
  if (auto* stage = this->stage()) stage->setSystemPointerVisible(true);
  MenuPanel::destroy();
}

// ---- Cursor ----

void CareScreen::initializeMouse() {
  mouse_->stop();
  // The cursor clip lies right under the pointer; if it took mouse events, the zones beneath would
  // not get their moves.
  mouse_->setMouseEnabled(false);
  mouse_->setMouseChildren(false);
  mouse_->setVisible(false);
}

void CareScreen::setMouse(bool on) {
  if (!mouse_) return;
  mouse_->setVisible(on);
  if (auto* stage = this->stage()) stage->setSystemPointerVisible(!on);
}

// Each call goes one frame further, so a tool with a cursor must call this exactly once. The
// position is set at once so that the picture does not show at its old place until the next frame
// tick.
void CareScreen::cursorOn() {
  setMouse(true);
  mouse_->gotoAndStop(mouse_->currentFrame() + 1);
  moveMouse();
}

void CareScreen::moveMouse() { mouse_->setPosition(Input::mousePositionIn(*this)); }

// ---- Columns and the step table ----

void CareScreen::initLine() {
  left_.container = requiredChild<platform::DisplayObjectContainer>(*steps_, LEFT_COLUMN_TAG);
  right_.container = requiredChild<platform::DisplayObjectContainer>(*steps_, RIGHT_COLUMN_TAG);
  // The paths are made even when a column container is missing, since arriveColumn and the path
  // getters use them without a check.
  left_.path = std::make_shared<platform::LinePath>(LEFT_PATH_START, LEFT_PATH_END);
  right_.path = std::make_shared<platform::LinePath>(RIGHT_PATH_START, RIGHT_PATH_END);
  fillColumn(left_, LEFT_FIRST_PROGRESS);
  fillColumn(right_, RIGHT_FIRST_PROGRESS);
  rightEnabled_ = right_.container && right_.container->numChildren() > 0;
  arriveColumn(left_, yCoord_);
  arriveColumn(right_, yCoord2_);
}

// Children that are not buttons are logged and left out of both the list and the step table.
void CareScreen::fillColumn(Column& column, double firstProgress) {
  if (!column.container) return;
  for (const auto& child : column.container->children()) {
    auto button = std::dynamic_pointer_cast<MovieButton>(child);
    if (!button) {
      platform::Trace::write("care screen: column child '" + child->name() + "' is not a button");
      continue;
    }
    column.buttons.push_back(button);
    // Buttons ending in "3_1" and "3_2" leave stepsNumber_[3] at 2, wherever they stand; takeTool
    // counts this down again.
    const int step = stepAndToolOf(button->name()).step;
    if (step >= 1 && step <= STEP_COUNT)
      ++stepsNumber_[static_cast<size_t>(step)];
    else
      platform::Trace::write("care screen: column button '" + button->name() + "' names no step from 1 to 9");
  }
  // The first progress is a share of the path: on the left, 0.2 of the way from y -70 to 553 is y
  // 54.6.
  column.path->distribute(column.buttons, firstProgress, 1);
}

// Moves the path, not the single buttons. The callback keeps a reference to the column, so only
// the screen's own members may be passed.
void CareScreen::arriveColumn(Column& column, double offset) {
  platform::Tween::to(column.path, COLUMN_ARRIVE_SECONDS,
                      {.properties = {{"y", offset}}, .ease = platform::easing::backOut, .onComplete = [this, &column] {
                         makeLastBig(column);
                       }});
}

// Drops the passed button from the list before the slide starts, so that makeLastBig finds the
// next one when it ends. The button stays in its container, only faded out.
void CareScreen::animateColumn(Column& column, double& offset, double distance) {
  if (!column.buttons.empty()) {
    auto passed = column.buttons.back();
    column.buttons.pop_back();
    platform::Tween::to(passed, COLUMN_SLIDE_SECONDS, {.properties = {{"alpha", 0}}});
  }
  // The offset is a running total, not a step: the left column aims at 80, then 190, then 300. A
  // slide that starts before the former one ends thus still aims at the right place.
  offset += distance;
  platform::Tween::to(column.path, COLUMN_SLIDE_SECONDS,
                      {.properties = {{"y", offset}},
                       .ease = platform::easing::backInOut,
                       .onComplete = [this, &column] { makeLastBig(column); }});
}

// Enables the current button only after its column has come to rest; an empty column is left
// alone.
void CareScreen::makeLastBig(const Column& column) {
  if (column.buttons.empty()) return;
  const auto& current = column.buttons.back();
  current->setEnabled(true);
  platform::Tween::to(current, CURRENT_BUTTON_SECONDS,
                      {.properties = scaleTo(CURRENT_BUTTON_SCALE), .ease = platform::easing::backInOut});
}

void CareScreen::updateLine() {
  const std::string tool = std::to_string(currentActiveButton_);
  for (const Column* column : {&left_, &right_}) {
    if (!column->container) continue;
    for (const auto& child : column->container->children()) {
      // For a name ending in "3_2" the second piece is "2", so while tool 1 is current this button
      // is switched off, whatever its step.
      if (secondPiece(child->name()) == tool) continue;
      auto button = std::dynamic_pointer_cast<MovieButton>(child);
      if (!button) continue;
      button->setEnabled(false);
      if (rules_.otherToolColumnFrame) button->gotoAndStop(rules_.otherToolColumnFrame);
    }
  }
}

// rightEnabled_ guards the lookup below: it is false when the right container is missing or empty,
// where back() would have nothing to return.
bool CareScreen::rightColumnEndsStep() const {
  if (!rightEnabled_) return false;
  return stepAndToolOf(right_.container->children().back()->name()).step == currentButton_;
}

// ---- Steps ----

void CareScreen::countZones() {
  // Counting stops at the first gap: zones 1, 2 and 4 give 2.
  maxZoneNumber_ = MAX_ZONES;
  for (int n = 1; n <= MAX_ZONES; ++n)
    if (!body_->getChildByName(ZONE_TAG + std::to_string(n))) {
      maxZoneNumber_ = n - 1;
      return;
    }
}

// Must run after the body has moved to the step's frame, since zones, items and animations are
// looked up there. Everything is hidden and disabled first; updateButtons comes last because it
// shows one hint and enables one button again.
void CareScreen::updateStep() {
  if (auto stuff = body_->getChildByName(STUFF_TAG)) stuff->setVisible(false);
  countZones();
  for (const auto& child : steps_->children()) {
    if (nameHas(child->name(), HINT_TAG)) child->setVisible(false);
    if (!nameHas(child->name(), BUTTON_TAG)) continue;
    if (auto button = std::dynamic_pointer_cast<MovieButton>(child)) {
      button->gotoAndStop(OFFERED_BUTTON_FRAME);
      button->setEnabled(false);
    }
  }
  for (const auto& child : body_->children()) {
    if (nameHas(child->name(), ANIMATION_TAG)) {
      if (auto animation = std::dynamic_pointer_cast<MovieClip>(child)) animation->stop();
      child->setVisible(false);
    }
    if (nameHas(child->name(), ITEM_TAG)) child->setAlpha(0);
  }
  if (auto eyelash = body_->getChildByName(EYELASH_TAG)) eyelash->setVisible(true);
  updateLine();
  updateButtons();
}

void CareScreen::updateButtons() {
  // This may move on to another step, so the hint, the instruction and the tool below are chosen
  // from the step and tool numbers it leaves behind.
  checkIfNext();
  if (currentActiveButton_ < 2)
    setHint(currentButton_, true);
  else
    setHint(rules_.laterToolHint, true);
  text_->gotoAndStop(instructionFrame());
  offerTool();
}

// Step 2 tool 1 gives frame 2 and step 3 tool 1 gives frame 4. Step 4 tool 1 gives 5 for the
// facial and 6 for the hair care, whose shift is 1.
int CareScreen::instructionFrame() const {
  const int frame = currentButton_ + currentActiveButton_;
  if (currentButton_ < 3) return frame - 1;
  return currentButton_ == 3 ? frame : frame + rules_.instructionShiftFromStep4;
}

// Tries the tool tags in the order of CareTool::kinds() and offers the first button that exists
// for the current step and tool, so a step should have one button per tool number.
void CareScreen::offerTool() {
  for (const auto& [kind, tag] : CareTool::kinds()) {
    const std::string name = tag + std::to_string(currentButton_) + "_" + std::to_string(currentActiveButton_);
    auto button = platform::childAs<MovieButton>(*steps_, name);
    if (!button) continue;
    button->setEnabled(true);
    // Both handles are weak: the button keeps this handler, and a strong handle to itself or its
    // screen would form a cycle.
    MovieButton::setButtonClick(button.get(), [weak = weakSelf(), kind,
                                               weakButton = std::weak_ptr<MovieButton>(button)](platform::MouseEvent&) {
      auto screen = weak.lock();
      auto pressed = weakButton.lock();
      if (screen && pressed) screen->startTool(kind, *pressed);
    });
    return;
  }
}

// The finished tool is kept in tool_ until this replaces it, so it outlives its own call to
// finish().
void CareScreen::startTool(ToolKind kind, MovieButton& button) {
  tool_ = CareTool::make(kind, *this);
  tool_->press(button);
}

void CareScreen::checkIfNext() {
  // Read before currentButton_ is raised below, because the test compares the right column with
  // the step that is ending.
  const bool rightEnds = rightColumnEndsStep();
  // Steps 8 and 9 do not hold up the end. scheduleEnd may be reached again through the nested
  // updateStep below; its phase check lets only the first call through.
  if (std::all_of(stepsNumber_.begin() + 1, stepsNumber_.begin() + LAST_COUNTED_STEP + 1,
                  [](int left) { return left == 0; }))
    scheduleEnd();
  // A step ends when its count is exactly 0; beyond step 9 there is no entry to read.
  if (currentButton_ > STEP_COUNT || stepsNumber_[static_cast<size_t>(currentButton_)] != 0) return;
  ++currentButton_;
  currentActiveButton_ = 1;
  body_->gotoAndStop(body_->currentFrame() + 1);
  // This calls checkIfNext again, so a step without column buttons is passed over at once, and the
  // nesting ends at a step with tools left or after step 9.
  updateStep();
  if (rightEnds) animateColumn(right_, yCoord2_, RIGHT_DISTANCE);
  animateColumn(left_, yCoord_, LEFT_DISTANCE);
}

// Called when a tool starts, not when it ends. In a step with two tools the first press leaves a
// count of 1 and makes tool 2 current, but tool 2 is offered only when the first tool finishes.
void CareScreen::takeTool() {
  ++currentActiveButton_;
  if (currentButton_ <= STEP_COUNT) --stepsNumber_[static_cast<size_t>(currentButton_)];
}

// ---- Hints, bars, stars ----

void CareScreen::setHint(const std::string& suffix, bool visible) {
  if (auto hint = steps_->getChildByName(HINT_TAG + suffix)) hint->setVisible(visible);
}

void CareScreen::startHint() {
  auto hint = platform::childAs<MovieClip>(*steps_, HINT_TAG);
  if (!hint) return;
  hint->setVisible(true);
  hint->play();
}

void CareScreen::newBar() {
  auto bar = buildSymbol<ProgressBar>(*this, "ProgressBar");
  if (!bar) return;
  // The cap keeps the index valid on a screen with fewer than five children.
  addChildAt(bar, std::min(PROGRESS_BAR_INDEX, numChildren()));
  bar->place(PROGRESS_BAR_POSITION.x, PROGRESS_BAR_POSITION.y);
  progressBar_ = bar;
}

void CareScreen::dropBar() {
  if (!progressBar_) return;
  progressBar_->dispare();
  progressBar_.reset();
}

void CareScreen::burstStar(platform::Point inBody, double scale) {
  // Tools give the point in the body's coordinates, while the star is added to the screen.
  const platform::Point at = Util::localizePoint(*this, *body_, inBody);
  Stea::burst(*this, *this, at.x, at.y, scale);
}

// ---- Frame tick, leaving ----

void CareScreen::handleEnterFrame(platform::Event&) {
  moveMouse();
  if (auto* stage = this->stage()) stage->setFocus(stage->self());
  // The key must be read before Input::clear() runs at the end of the tick.
  checkCheatWord();
  Input::clear();
}

// Takes at most one letter per tick. A wrong key does not reset the progress, so other keys may
// come between the letters. After the last letter the index equals the word's length and the check
// stops.
void CareScreen::checkCheatWord() {
  const std::string_view word = CHEAT_WORD;
  if (cheatIndex_ >= static_cast<int>(word.size())) return;
  if (!Input::kd(word.substr(static_cast<size_t>(cheatIndex_), 1))) return;
  if (++cheatIndex_ == static_cast<int>(word.size())) clickSkip();
}

void CareScreen::scheduleEnd() {
  if (phase_ != Phase::PLAYING) return;
  phase_ = Phase::ENDING;
  end_ = platform::Tween::delayedCall(END_DELAY, [weak = weakSelf()] {
    if (auto screen = weak.lock()) screen->leave();
  });
}

// Also called without an event by the cheat word. The cursor goes first, so the system pointer is
// back before the transition starts.
void CareScreen::clickSkip(platform::MouseEvent*) {
  setMouse(false);
  leave();
}

// The timed end and a skip can both arrive here; the phase lets the transition start only once,
// and a pending end is cancelled.
void CareScreen::leave() {
  if (phase_ == Phase::LEFT) return;
  phase_ = Phase::LEFT;
  platform::Tween::killDelayedCall(end_);
  Transition::start(rules_.nextScreen);
}

}  // namespace odelia

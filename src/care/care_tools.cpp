/*
 * Implements the tools that the child works with on the body artwork. press() takes a tool from
 * offered to in use and calls its start(), which swaps hints, takes the tool from the step table
 * and, for the tools used by hand, switches the cursor on and listens for mouse moves over the
 * zones. Each move changes opacity or a counter by a small amount until a limit is reached; the
 * animation tool waits for a last frame instead. finish() then gives control back to the screen.
 * Progress counts live in the screen's ToolCounters, not in the tool.
 */
#include "care/care_tools.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "care/bubble.h"
#include "care/care_screen.h"
#include "care/progress_bar.h"
#include "care/stea.h"
#include "core/input.h"
#include "core/library_symbol.h"
#include "platform/trace.h"

namespace odelia {

namespace {

using platform::DisplayObject;
using platform::MouseEvent;
using platform::Point;

std::string numbered(const char* tag, int number) { return tag + std::to_string(number); }

Point positionOf(const DisplayObject& object) { return {object.x(), object.y()}; }

bool opaque(const DisplayObject& object) { return object.alpha() >= 1; }
bool transparent(const DisplayObject& object) { return object.alpha() <= 0; }

// One burst for a single zone, smaller ones when several zones each complete.
double zoneStarScale(int zones) { return zones == 1 ? Stea::FULL_SCALE : Stea::SMALL_SCALE; }

// Raises a zone's item until it is opaque; a star as each zone completes, the tool done with the
// last zone.
class MoveTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton&) override {
    screen().setHint(step(), false);
    screen().setHint(HINT_MOVE, true);
    const auto& plain = screen().rules().plainHintSteps;
    // Facial steps 2 and 3 and hair care steps 3 and 6 take the plain hint.
    const bool plainHint = std::find(plain.begin(), plain.end(), step()) != plain.end();
    screen().setHint(plainHint ? "" : HINT_MOVE_TOOL, true);
    screen().newBar();
    screen().takeTool();
    screen().cursorOn();
    // The cast to the base handler type is valid because listenZones calls the handler on this
    // same tool object.
    listenZones(1, zoneCount(), static_cast<ZoneHandler>(&MoveTool::onMoveZone));
  }

  void onMoveZone(int zone, MouseEvent&) {
    auto item = required(numbered(CareScreen::ITEM_TAG, zone));
    if (!item) return;
    const auto& rules = screen().rules();
    // With two zones at a pace of 0.05 the facial adds 0.05 / 3, about 0.017, per move, so an item
    // needs about 60 moves instead of 20.
    fade(item.get(), zoneCount() >= rules.fewZonesBelow ? cs() : cs() / rules.fewZonesDivisor);
    if (rules.moveFadesRemove4 && step() == REMOVE_STEP)
      fade(required(numbered(REMOVE_TAG, REMOVE_STEP)).get(), -cs() / 3);
    // The bar shows the item of the zone under the pointer, not the whole tool, so it can drop
    // when the pointer changes zones.
    if (auto bar = screen().progressBar()) bar->move2(item->alpha());
    if (!opaque(*item)) return;
    // The finished zone stops listening before it is counted, so further moves over it cannot
    // count it twice.
    stopZone(zone);
    screen().burstStar(positionOf(*item), zoneStarScale(zoneCount()));
    if (++screen().counters().currentMask < zoneCount()) return;
    // The body's frame follows the step, so the facial hides "remove3" at the end of step 3; the
    // hair care takes the number from the steps clip.
    const int layer = rules.removeLayerByStepsFrame ? screen().steps().currentFrame() : screen().body().currentFrame();
    show(numbered(REMOVE_TAG, layer), false);
    // All the hints start() may have shown are hidden, so its choice need not be remembered.
    for (const char* hint : {"", HINT_MOVE_TOOL, HINT_MOVE}) screen().setHint(hint, false);
    // The count lives on the screen and outlasts this tool, so the next tool that counts zones
    // needs it back at 0.
    screen().counters().currentMask = 0;
    finish();
  }

  static constexpr const char* REMOVE_TAG = "remove";
  static constexpr int REMOVE_STEP = 4;
};

// Raises a zone's item and washes its hair away; completes zone by zone like the move tool.
class ShowerTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton& button) override {
    const auto& rules = screen().rules().shower;
    button.setX(button.x() + rules.buttonShift);
    // Must come before takeTool, which raises the tool number that pressedHint may read.
    screen().setHint(pressedHint(rules), false);
    screen().setHint(HINT_MOVE, true);
    screen().setHint("", true);
    screen().takeTool();
    if (rules.bar) screen().newBar();
    screen().startHint();
    screen().cursorOn();
    listenZones(1, zoneCount(), static_cast<ZoneHandler>(&ShowerTool::onShowerZone));
  }

  void onShowerZone(int zone, MouseEvent&) {
    auto item = required(numbered(CareScreen::ITEM_TAG, zone));
    if (!item) return;
    const auto& rules = screen().rules();
    const double part = cs() / rules.showerParts;
    // The parts add up to one full cs for the item, while the hair below loses a single part.
    for (int i = 0; i < rules.showerParts; ++i) fade(item.get(), part);
    // Raised from whichever zone the pointer is over, so on the hair care a move over zone 2
    // raises "item2" a second time.
    if (!rules.showerAlsoRaises.empty()) fade(required(rules.showerAlsoRaises).get(), cs());
    fade(required(numbered(HAIR_TAG, zone)).get(), -part);
    if (auto bar = screen().progressBar()) bar->move2(item->alpha());
    if (!opaque(*item)) return;
    stopZone(zone);
    screen().burstStar(positionOf(*item), zoneStarScale(zoneCount()));
    if (++screen().counters().currentMask < zoneCount()) return;
    screen().setHint("", false);
    screen().setHint(HINT_MOVE, false);
    screen().counters().currentMask = 0;
    finish();
  }

  static constexpr const char* HAIR_TAG = "hair";
};

// Counts moves over all its zones together; the hair blows to the side away from the pointer.
class BlowTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton&) override {
    const auto& rules = screen().rules().blow;
    screen().setHint(pressedHint(rules), false);
    screen().setHint(HINT_MOVE, true);
    screen().setHint("", true);
    if (rules.bar) screen().newBar();
    screen().takeTool();
    screen().startHint();
    screen().cursorOn();
    listenZones(1, zoneCount(), static_cast<ZoneHandler>(&BlowTool::onBlowZone));
  }

  void onBlowZone(int zone, MouseEvent&) {
    auto& counters = screen().counters();
    // One count for all zones: the facial needs 325 moves and the hair care 250, however they are
    // spread.
    ++counters.blowCount;
    show("hair1", false);
    show("hair2", false);
    screen().setHint("", false);
    auto zoneClip = optional(numbered(CareScreen::ZONE_TAG, zone));
    // The zone's position is in body coordinates and must be brought into the screen's before it
    // is compared with the pointer.
    const Point zoneOnScreen =
        zoneClip ? Util::localizePoint(screen(), screen().body(), positionOf(*zoneClip)) : Point{};
    // A pointer to the right of the zone's position shows the left hair pieces, and otherwise the
    // right ones.
    blowTo(Input::mousePositionIn(screen()).x > zoneOnScreen.x);
    const int moves = screen().rules().blowMoves;
    // The cast avoids integer division, which would hold the bar at 0 until the last move.
    if (auto bar = screen().progressBar()) bar->move2(double(counters.blowCount) / moves);
    if (counters.blowCount < moves) return;
    stopZones();
    if (zoneClip) screen().burstStar(positionOf(*zoneClip), Stea::FULL_SCALE);
    screen().setHint("", false);
    for (const auto& name : screen().rules().blowEndHides) show(name, false);
    for (const auto& name : screen().rules().blowEndShows) show(name, true);
    screen().setHint(HINT_MOVE, false);
    finish();
  }

  // The hair pieces of the side the air pushes the hair to, and the dryer's matching picture.
  void blowTo(bool left) const {
    // One side is shown exactly when the other is hidden; pieces that the frame lacks are skipped
    // by show().
    for (const char* name : {"hairLeft", "hairLeft1"}) show(name, left);
    for (const char* name : {"hairRight", "hairRight1"}) show(name, !left);
    auto& cursor = screen().cursor();
    // The dryer picture is the cursor's first child; without it only the hair changes.
    if (cursor.numChildren() == 0) return;
    if (auto picture = std::dynamic_pointer_cast<platform::MovieClip>(cursor.getChildAt(0)))
      picture->gotoAndStop(left ? 1 : 2);
  }
};

// Foam: a bubble under the pointer on every 11th move, until enough bubbles are made.
class BubbleTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton&) override {
    const auto& rules = screen().rules().bubble;
    screen().setHint(pressedHint(rules), false);
    screen().setHint(HINT_MOVE, true);
    screen().setHint("", true);
    if (rules.bar) screen().newBar();
    screen().takeTool();
    screen().startHint();
    screen().cursorOn();
    // Kept on the screen because a later clear-bubble tool fades this same foam; the handle is
    // weak, so it does not keep the artwork alive.
    screen().counters().bubbleZone = required(BUBBLE_ZONE_TAG);
    listenZones(1, zoneCount(), static_cast<ZoneHandler>(&BubbleTool::onBubbleZone));
  }

  void onBubbleZone(int, MouseEvent&) {
    auto& counters = screen().counters();
    // The counter restarts after every bubble, so 20 bubbles take 220 moves and 60 take 660.
    if (++counters.counter >= MOVES_PER_BUBBLE) {
      counters.counter = 0;
      ++counters.bubbleNr;
      // The bubble was counted before it is built, so the tool still comes to its end when a
      // bubble cannot be made.
      addBubble(counters.bubbleNr);
    }
    const auto& rules = screen().rules();
    if (auto bar = screen().progressBar()) bar->move2(double(counters.bubbleNr) / rules.bubbleBarFull);
    if (counters.bubbleNr < rules.bubbles) return;
    stopZones();
    // The finished foam no longer changes: drawn as one picture while it is rinsed away.
    if (auto foam = counters.bubbleZone.lock()) foam->setCacheAsBitmap(true);
    if (auto spot = required(CareScreen::STAR_SPOT_TAG))
      screen().burstStar(positionOf(*spot), zoneStarScale(zoneCount()));
    screen().setHint("", false);
    screen().setHint(HINT_MOVE, false);
    // Must follow the star above, whose size depends on the real zone count. The new number holds
    // until updateStep counts the zones again.
    screen().setZoneCount(counters.bubbleNr);
    finish();
  }

  void addBubble(int number) {
    auto foam = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(screen().counters().bubbleZone.lock());
    if (!foam) return;
    auto bubble = buildSymbol<Bubble>(screen(), BUBBLE_SYMBOL);
    if (!bubble) return;
    // These "item" names sit inside the foam, not directly in the body, so the loop in updateStep
    // that clears the body's items does not touch them.
    bubble->setName(numbered(CareScreen::ITEM_TAG, number));
    // Taken in the foam's own coordinates, since the bubble becomes its child.
    bubble->setPosition(Input::mousePositionIn(*foam));
    foam->addChild(bubble);
  }
};

// Plays the step's animation of the body; done when it reaches its last frame.
class AnimationTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton&) override {
    screen().setHint(pressedHint(screen().rules().animation), false);
    screen().takeTool();
    animation_ = std::dynamic_pointer_cast<platform::MovieClip>(required(numbered(CareScreen::ANIMATION_TAG, step())));
    if (!animation_) return;
    // The clip keeps this script and may outlive the tool, so the tool is held weakly; inUse()
    // ignores a last frame reached after the tool is done.
    animation_->addFrameScript(animation_->totalFrames(), [weak = std::weak_ptr<CareTool>(shared_from_this())] {
      if (auto tool = std::static_pointer_cast<AnimationTool>(weak.lock()); tool && tool->inUse())
        tool->bAnimationEnd();
    });
    animation_->setVisible(true);
    animation_->play();
  }

  void bAnimationEnd() {
    // Without the stop the clip would loop back to its first frame.
    animation_->stop();
    if (auto spot = required(CareScreen::STAR_SPOT_TAG)) screen().burstStar(positionOf(*spot), Stea::FULL_SCALE);
    finish();
  }

  std::shared_ptr<platform::MovieClip> animation_;
};

// Fades "item1" (and "animation2") out again, whichever zone the pointer is over.
class ClearMoveTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton&) override {
    screen().setHint(screen().rules().laterToolHint, false);
    screen().setHint(HINT_MOVE, true);
    screen().setHint("", true);
    screen().newBar();
    screen().startHint();
    screen().takeTool();
    screen().cursorOn();
    listenZones(1, zoneCount(), static_cast<ZoneHandler>(&ClearMoveTool::onClearZoneMoveN));
  }

  void onClearZoneMoveN(int, MouseEvent&) {
    // "animation2" may be absent, in which case fade gets null and does nothing. A fifth of the
    // pace, 0.01 at 0.05, makes this last about 100 moves.
    fade(optional("animation2").get(), -cs() / 5);
    auto item = required(numbered(CareScreen::ITEM_TAG, 1));
    if (!item) return;
    fade(item.get(), -cs() / 5);
    // The bar fills as the item empties: at an opacity of 0.25 it stands at 0.75.
    if (auto bar = screen().progressBar()) bar->move2(1 - item->alpha());
    if (!transparent(*item)) return;
    stopZones();
    screen().setHint("", false);
    screen().setHint(HINT_MOVE, false);
    screen().counters().currentMask = 0;
    finish();
  }
};

// Fades out the foam that the last bubble tool made, over the first zone.
class ClearBubbleTool : public CareTool {
 public:
  using CareTool::CareTool;

 private:
  void start(MovieButton& button) override {
    const auto& rules = screen().rules().clearBubble;
    button.setX(button.x() + rules.buttonShift);
    screen().setHint(pressedHint(rules), false);
    screen().setHint(HINT_MOVE, true);
    screen().setHint("", true);
    screen().startHint();
    if (rules.bar) screen().newBar();
    screen().takeTool();
    screen().cursorOn();
    // Holding the foam strongly from here on keeps it valid for the whole use of the tool. The
    // lock gives null when no bubble tool ran before or its foam is gone.
    foam_ = screen().counters().bubbleZone.lock();
    if (!foam_) {
      platform::Trace::write("clear-bubble tool without foam made before it: it fades the body's '" +
                             std::string(BUBBLE_ZONE_TAG) + "'");
      foam_ = required(BUBBLE_ZONE_TAG);
    }
    // Only zone 1 listens: the whole foam fades as one object, and after a bubble tool the zone
    // count may hold the number of bubbles.
    listenZones(1, 1, static_cast<ZoneHandler>(&ClearBubbleTool::onClearBubbleMove));
  }

  void onClearBubbleMove(int, MouseEvent&) {
    if (!foam_) return;
    // Fading the container takes its bubbles along; at a pace of 0.05 this needs about 60 moves.
    fade(foam_.get(), -cs() / 3);
    if (auto bar = screen().progressBar()) bar->move2(1 - foam_->alpha());
    if (!transparent(*foam_)) return;
    stopZones();
    if (auto spot = required(CareScreen::STAR_SPOT_TAG)) screen().burstStar(positionOf(*spot), Stea::FULL_SCALE);
    screen().setHint("", false);
    screen().setHint(HINT_MOVE, false);
    finish();
  }

  std::shared_ptr<platform::DisplayObject> foam_;
};

}  // namespace

// The order is the order in which the screen looks for a button. A new kind needs an entry here, a
// larger array size and a case in make().
const std::array<std::pair<ToolKind, const char*>, 7>& CareTool::kinds() {
  static const std::array<std::pair<ToolKind, const char*>, 7> KINDS = {{
      {ToolKind::MOVE, MOVE_BUTTON_TAG},
      {ToolKind::SHOWER, SHOWER_BUTTON_TAG},
      {ToolKind::BLOW, BLOW_BUTTON_TAG},
      {ToolKind::BUBBLE, BUBBLE_BUTTON_TAG},
      {ToolKind::ANIMATION, ANIM_CLICK_BUTTON},
      {ToolKind::CLEAR_MOVE, CLEAR_MOVE_BUTTON_TAG},
      {ToolKind::CLEAR_BUBBLE, CLEAR_BUBBLE_BUTTON_TAG},
  }};
  return KINDS;
}

// The tool is made but not started; press() does that. It must be owned by a shared_ptr, because
// its listeners take weak handles from it.
std::shared_ptr<CareTool> CareTool::make(ToolKind kind, CareScreen& screen) {
  switch (kind) {
    case ToolKind::MOVE: return std::shared_ptr<CareTool>(new MoveTool(screen));
    case ToolKind::SHOWER: return std::shared_ptr<CareTool>(new ShowerTool(screen));
    case ToolKind::BLOW: return std::shared_ptr<CareTool>(new BlowTool(screen));
    case ToolKind::BUBBLE: return std::shared_ptr<CareTool>(new BubbleTool(screen));
    case ToolKind::ANIMATION: return std::shared_ptr<CareTool>(new AnimationTool(screen));
    case ToolKind::CLEAR_MOVE: return std::shared_ptr<CareTool>(new ClearMoveTool(screen));
    case ToolKind::CLEAR_BUBBLE: return std::shared_ptr<CareTool>(new ClearBubbleTool(screen));
  }
  return nullptr;
}

// A second press is ignored. The state changes before start() runs, since handlers set up there
// act only while the tool is in use.
void CareTool::press(MovieButton& button) {
  if (state_ != State::OFFERED) return;
  button.setEnabled(false);
  MovieButton::removeButtonClick(&button);
  state_ = State::IN_USE;
  start(button);
}

double CareTool::cs() const { return CareScreen::colorSpeed(); }
int CareTool::step() const { return screen_.currentButton(); }
int CareTool::zoneCount() const { return screen_.maxZoneNumber(); }

// For tool 2 of step 4 the result is "4", "2" or the rules' shared suffix. Must be called before
// takeTool, or the tool number is one too high.
std::string CareTool::pressedHint(const ToolStart& start) const {
  switch (start.hint) {
    case PressedHint::STEP: return std::to_string(step());
    case PressedHint::TOOL: return std::to_string(screen_.currentActiveButton());
    case PressedHint::LATER_TOOL: return screen_.rules().laterToolHint;
  }
  return "";
}

// Numbers without a clip are skipped, so a range larger than the real set of zones does no harm.
void CareTool::listenZones(int first, int last, ZoneHandler handler) {
  for (int zone = first; zone <= last; ++zone) {
    auto zoneClip = screen_.body().getChildByName(numbered(CareScreen::ZONE_TAG, zone));
    if (!zoneClip) continue;
    // The zone number is stored in the listener, so one handler serves all zones. The weak handle
    // lets a replaced tool go, and the state check drops moves that arrive after it is complete.
    auto listener = screen_.listener<MouseEvent>([weak = weak_from_this(), zone, handler](MouseEvent& event) {
      if (auto tool = weak.lock(); tool && tool->inUse()) ((*tool).*handler)(zone, event);
    });
    zoneListeners_[zone] = {zoneClip, listener};
    screen_.listenWhileVisible(zoneClip, MouseEvent::MOUSE_MOVE, listener);
  }
}

// May be called for a zone that no longer listens. If the clip itself is gone, only the entry is
// erased.
void CareTool::stopZone(int zone) {
  auto found = zoneListeners_.find(zone);
  if (found == zoneListeners_.end()) return;
  if (auto zoneClip = found->second.zone.lock())
    screen_.stopListening(zoneClip, MouseEvent::MOUSE_MOVE, found->second.listener);
  zoneListeners_.erase(found);
}

void CareTool::stopZones() {
  while (!zoneListeners_.empty()) stopZone(zoneListeners_.begin()->first);
}

std::shared_ptr<DisplayObject> CareTool::required(const std::string& name) {
  auto child = optional(name);
  // Handlers look names up on every mouse move, so the set limits the log to one line per name and
  // tool.
  if (!child && missing_.insert(name).second)
    platform::Trace::write("care tool: the body's frame " + std::to_string(screen_.body().currentFrame()) +
                           " has no '" + name + "'");
  return child;
}

std::shared_ptr<DisplayObject> CareTool::optional(const std::string& name) const {
  // Finds only direct children of the body, as they stand on its current frame.
  return screen_.body().getChildByName(name);
}

void CareTool::show(const std::string& name, bool visible) const {
  if (auto child = optional(name)) child->setVisible(visible);
}

// Accepts null, so callers can pass the result of a failed lookup straight in.
void CareTool::fade(DisplayObject* object, double delta) {
  if (object) object->setAlpha(object->alpha() + delta);
}

// The state is set first so that late moves are ignored. updateButtons comes last because it may
// move the body to the next step's frame, so a tool must finish its own work on the body before
// calling this.
void CareTool::finish() {
  state_ = State::COMPLETE;
  screen_.setMouse(false);
  screen_.dropBar();
  screen_.updateButtons();
}

}  // namespace odelia

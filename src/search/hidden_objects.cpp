/*
 * Runs a search scene: the player clicks numbered objects riding a moving strip to find the items
 * in turn. Setting up gathers the items, wires doors and objects, starts the strip and takes the
 * first step's items. A click goes to a match or a miss by comparing the object's number with the
 * one at the end of the sought item's name. The object's position is noted first, since the
 * feedback is shown there, and the objects rest until the feedback ends. Finding the last item,
 * the skip button or the cheat word leaves for the scene's next screen.
 */
#include "search/hidden_objects.h"

#include <charconv>

#include "care/stea.h"
#include "core/input.h"
#include "core/util.h"
#include "platform/trace.h"
#include "shell/game.h"
#include "shell/transition.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace odelia {

const HiddenObjects::Scene HiddenObjects::FIRST{"HiddenObjects", 5, Game::FACIAL_TAG, true};
const HiddenObjects::Scene HiddenObjects::SECOND{"HiddenObjects2", 6, Game::HAIRCIAL_TAG, false};

const platform::GlowFilter HiddenObjects::HOVER_GLOW{
    .color = 0xFFFFFF, .alpha = 1, .blurX = 5, .blurY = 5, .strength = 10, .quality = 1};
const platform::GlowFilter HiddenObjects::ITEM_GLOW{
    .color = 0xFFFFFF, .alpha = 1, .blurX = 3, .blurY = 3, .strength = 2, .quality = 1};

namespace {

// The search music: each track's volume at the end of the cross-fade.
constexpr std::pair<const char*, double> MUSIC[] = {
    {"Music3", 0}, {"Music2", 0}, {"Music", HiddenObjects::SEARCH_MUSIC_VOLUME}};

bool nameContains(const std::string& name, const char* tag) { return name.find(tag) != std::string::npos; }

// The whole filter list is replaced, so this suits doors and objects but would strip an item
// picture of its resting glow.
void setHovered(platform::DisplayObject& target, bool hovered) {
  target.setFilters(hovered ? std::vector{HiddenObjects::HOVER_GLOW} : std::vector<platform::GlowFilter>{});
}

}  // namespace

// The step list gets a single entry, so one step covers all the scene's items.
HiddenObjects::HiddenObjects(const Scene& scene) : scene_(scene), buttonStepNr_{scene.items} {}

// Callbacks kept by buttons and timers hold the scene weakly, so they neither keep it alive nor
// act on it once it is gone.
std::weak_ptr<HiddenObjects> HiddenObjects::weakSelf() {
  return std::static_pointer_cast<HiddenObjects>(self());
}

// Takes the whole number after the last underscore: "a_2_7" gives 7, while "a", "a_" and "a_3b"
// give -1, since the digits must run to the end of the name.
int HiddenObjects::numberIn(const std::string& name) {
  const auto cut = name.rfind('_');
  if (cut == std::string::npos) return -1;
  int number = -1;
  const char* first = name.data() + cut + 1;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc() && end == last && first != last ? number : -1;
}

int HiddenObjects::soughtNumber() const {
  // currentButton_ counts from 1. A value past the list gives -1, and so does 0, which wraps round
  // to a huge index.
  const size_t index = static_cast<size_t>(currentButton_ - 1);
  return index < auxItem_.size() ? numberIn(auxItem_[index]->name()) : -1;
}

HiddenObjects::ClipPtr HiddenObjects::clip(const std::string& name) const {
  auto found = platform::childAs<platform::MovieClip>(*this, name);
  if (!found) platform::Trace::write(std::string(scene_.className) + " has no clip '" + name + "'");
  return found;
}

void HiddenObjects::showFrame(const std::string& name, int frame) {
  if (auto shown = clip(name)) shown->gotoAndStop(frame);
}

void HiddenObjects::create() {
  MenuPanel::create();
  setGameZone("");
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&HiddenObjects::checkCheatWord));
  movingObjects_ = platform::childAs<platform::DisplayObjectContainer>(*this, MOVING_OBJECTS_TAG);
  container_ = platform::childAs<platform::DisplayObjectContainer>(*this, CONTAINER_TAG);
  if (!movingObjects_ || !container_)
    platform::Trace::write(std::string(scene_.className) + " lacks '" + MOVING_OBJECTS_TAG + "' or '" +
                           CONTAINER_TAG + "': nothing to search");
  wireSkipButton();
  if (scene_.fadesMusic) fadeMusic();
  itemLine_ = std::make_shared<platform::LinePath>(ITEM_LINE_START, ITEM_LINE_END);
  objectLine_ = std::make_shared<platform::LinePath>(OBJECT_LINE_START, OBJECT_LINE_END);
  showStartingFrames();
  collectItems();
  wireDoors();
  wireObjects();
  if (auto* stage = this->stage()) Input::initialize(std::static_pointer_cast<platform::Stage>(stage->self()), false);
  startStrip();
  // Last, since a scene without items leaves at once, and leaving ends the strip.
  setUpStep();
}

void HiddenObjects::destroy() {
  // The strip's endless tween drives the line, not a clip, so it has to be ended through the line.
  if (objectLine_) platform::Tween::killTweensOf(objectLine_.get());
  platform::Tween::killDelayedCall(endOfFeedback_);
  MenuPanel::destroy();
}

void HiddenObjects::wireSkipButton() {
  MovieButton::setButtonNameClick(this, SKIP_BUTTON, [weak = weakSelf()](platform::MouseEvent&) {
    if (auto scene = weak.lock()) scene->leave();
  });
}

void HiddenObjects::fadeMusic() {
  for (const auto& [track, volume] : MUSIC)
    platform::Tween::to(SoundList::singleton().getSound(track), MUSIC_FADE_SECONDS,
                        {.properties = {{"volume", volume}}, .ease = nullptr});
}

// The progress pictures start at rest, the feedback out of sight until a click.
void HiddenObjects::showStartingFrames() {
  showFrame(CURRENT_ITEM_TAG, 1);
  for (int place = 1; place <= scene_.items; ++place) showFrame(ITEM_PLACE_TAG + std::to_string(place), 1);
  for (const char* name : {RIGHT_TAG, WRONG_TAG})
    if (auto feedback = getChildByName(name)) {
      feedback->setScale(0);
      feedback->setAlpha(0);
    }
}

void HiddenObjects::collectItems() {
  if (!container_) return;
  // The items stay in the container's child order, and that is the order in which they are sought.
  for (const auto& child : container_->children())
    if (nameContains(child->name(), ITEM_TAG)) {
      child->setFilters({ITEM_GLOW});
      shuffleItems_.push_back(child);
    }
}

void HiddenObjects::wireDoors() {
  for (const auto& child : children()) {
    auto door = std::dynamic_pointer_cast<platform::MovieClip>(child);
    if (!door || !nameContains(door->name(), DOOR_TAG)) continue;
    door->stop();
    door->setUseHandCursor(true);
    // The door as a whole takes the pointer, so a press and a release on different parts of it click.
    door->setMouseChildren(false);
    // A raw pointer, because a shared one inside the door's own listeners would make the door keep
    // itself alive.
    platform::MovieClip* target = door.get();
    using platform::MouseEvent;
    listenWhileVisible(door.get(), MouseEvent::CLICK,
                       listener<MouseEvent>([this, target](MouseEvent&) { clickDoor(*target); }));
    listenWhileVisible(door.get(), MouseEvent::ROLL_OVER,
                       listener<MouseEvent>([target](MouseEvent&) { setHovered(*target, true); }));
    listenWhileVisible(door.get(), MouseEvent::ROLL_OUT,
                       listener<MouseEvent>([target](MouseEvent&) { setHovered(*target, false); }));
    doors_.push_back(door);
  }
}

void HiddenObjects::wireObjects() {
  if (!movingObjects_) return;
  const auto weak = weakSelf();
  // Numbers may have gaps, since a missing object or decoy is skipped. The number in an object's
  // name becomes the one clickObject compares, while a decoy's serves only to find it.
  for (int k = 0; k < MOST_OBJECTS; ++k) {
    const std::string suffix = "_" + std::to_string(k);
    if (auto object = platform::childAs<MovieButton>(*movingObjects_, BUTTON_TAG + suffix)) {
      object->clickFunction = [weak, button = object.get(), k](platform::MouseEvent&) {
        if (auto scene = weak.lock()) scene->clickObject(*button, k);
      };
      addHoverGlow(*object);
    }
    if (auto decoy = platform::childAs<MovieButton>(*movingObjects_, DUMMY_TAG + suffix)) {
      decoy->clickFunction = [weak, button = decoy.get()](platform::MouseEvent&) {
        if (auto scene = weak.lock()) scene->clickDecoy(*button);
      };
      addHoverGlow(*decoy);
    }
  }
}

void HiddenObjects::addHoverGlow(MovieButton& button) {
  button.rollInFunction = [target = &button](platform::MouseEvent&) { setHovered(*target, true); };
  button.rollOutFunction = [target = &button](platform::MouseEvent&) { setHovered(*target, false); };
}

// Moves the next maxItems_ pictures from the waiting list to auxItem_, or goes on to the next
// screen when none wait. For a step of 5 with 7 waiting, five are taken and two stay.
void HiddenObjects::setUpStep() {
  const size_t step = static_cast<size_t>(nr_);
  maxItems_ = step < buttonStepNr_.size() ? buttonStepNr_[step] : 0;
  if (shuffleItems_.empty()) {
    if (auto game = Game::singleton()) game->gotoAndStop(scene_.nextScreen);
    return;
  }
  const size_t taken = std::min(shuffleItems_.size(), static_cast<size_t>(maxItems_));
  if (taken < static_cast<size_t>(maxItems_))
    platform::Trace::write(std::string(scene_.className) + " has " + std::to_string(taken) + " items for a step of " +
                           std::to_string(maxItems_) + ": the step cannot be finished");
  auxItem_.assign(shuffleItems_.begin(), shuffleItems_.begin() + static_cast<std::ptrdiff_t>(taken));
  shuffleItems_.erase(shuffleItems_.begin(), shuffleItems_.begin() + static_cast<std::ptrdiff_t>(taken));
  itemLine_->distribute(auxItem_, ITEMS_FIRST, ITEMS_LAST);
}

// Every object rides the object line, spread evenly round its loop so that none hides another.
void HiddenObjects::startStrip() {
  if (!movingObjects_) return;
  for (const auto& child : movingObjects_->children())
    if (auto button = std::dynamic_pointer_cast<MovieButton>(child)) obj_.push_back(button);
  if (obj_.empty()) return;
  const double count = static_cast<double>(obj_.size());
  // The first object sits at 0 and the last one stops short of 1, which is the same point on the
  // loop. Four objects get 0, 0.25, 0.5 and 0.75.
  objectLine_->distribute(obj_, 0, (count - 1) / count);
  platform::Tween::to(objectLine_, STRIP_SECONDS, {.properties = {{"progress", 1}}, .ease = nullptr, .repeat = -1});
}

void HiddenObjects::clickObject(MovieButton& object, int number) {
  notePosition(object);
  const int sought = soughtNumber();
  if (sought < 0) return;
  if (number == sought)
    find(object, number);
  else
    miss();
  // maxItems_ holds the items still to find in the step; find lowers it by one, so 0 here means
  // the step is done.
  if (maxItems_ == 0) {
    ++nr_;
    setUpStep();
  }
}

void HiddenObjects::clickDecoy(MovieButton& object) {
  notePosition(object);
  miss();
}

void HiddenObjects::find(MovieButton& object, int number) {
  ++correctCount_;
  // The lines below still run after leave has started the transition, so the last item gets its
  // feedback and shrinks as well.
  if (correctCount_ == scene_.items) leave();
  ++currentButton_;
  // The count is already raised: after the second find the current-item clip shows frame 3 and
  // place 2 turns to its found frame.
  showFrame(CURRENT_ITEM_TAG, correctCount_ + 1);
  if (auto clock = clip(TIME_ANIMATION_TAG)) clock->gotoAndPlay(1);
  showFrame(ITEM_PLACE_TAG + std::to_string(correctCount_), FOUND_FRAME);
  showFeedback(RIGHT_TAG);
  Stea::burst(*this, *this, positionX_, positionY_, STAR_SCALE);
  const platform::TweenVars shrink{.properties = {{"scaleX", 0}, {"scaleY", 0}}};
  platform::Tween::to(object.self(), SHRINK_SECONDS, shrink);
  // The picture has the same number as the object, so both shrink together. They are scaled to 0,
  // not removed from their containers.
  if (auto item = container_ ? container_->getChildByName(ITEM_TAG + ("_" + std::to_string(number))) : nullptr)
    platform::Tween::to(item, SHRINK_SECONDS, shrink);
  --maxItems_;
}

void HiddenObjects::miss() {
  SoundList::singleton().getSound(WRONG_SOUND)->play();
  showFeedback(WRONG_TAG);
}

void HiddenObjects::notePosition(const MovieButton& object) {
  // The strip keeps moving, so the position is taken once at the click and turned from the strip's
  // coordinates into the scene's, where the feedback clips live. Only objects found inside
  // movingObjects_ lead here, so it isn't null.
  const platform::Point at = Util::localizePoint(*this, *movingObjects_, {object.x(), object.y()});
  positionX_ = at.x;
  positionY_ = at.y;
}

void HiddenObjects::showFeedback(const char* clipName) {
  if (clipName == std::string(WRONG_TAG))
    if (auto eyebrows = clip(EYEBROWS_TAG)) eyebrows->gotoAndPlay(FROWN_FRAME);
  setObjectsEnabled(false);
  // An earlier timer still running would enable the objects partway through the new feedback. The
  // delay spans growing and shrinking: with FEEDBACK_SECONDS at 0.5 the objects rest for 1 second.
  platform::Tween::killDelayedCall(endOfFeedback_);
  endOfFeedback_ = platform::Tween::delayedCall(2 * FEEDBACK_SECONDS, [weak = weakSelf()] {
    if (auto scene = weak.lock()) scene->setObjectsEnabled(true);
  });
  auto feedback = getChildByName(clipName);
  // The end of the rest is scheduled by now, so the objects are enabled again even without the
  // clip.
  if (!feedback) {
    platform::Trace::write(std::string(scene_.className) + " has no feedback clip '" + clipName + "'");
    return;
  }
  // A tween left from the last feedback would go on changing the scale and alpha set here.
  platform::Tween::killTweensOf(feedback.get());
  feedback->setScale(0);
  feedback->setAlpha(0);
  feedback->setPosition({positionX_, positionY_});
  platform::Tween::to(feedback, FEEDBACK_SECONDS,
                      {.properties = {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}},
                       .onComplete = [feedback] {
                         platform::Tween::to(feedback, FEEDBACK_SECONDS,
                                             {.properties = {{"scaleX", 0}, {"scaleY", 0}, {"alpha", 0}}});
                       }});
}

// Resting objects take no pointer, so a glow they carried ends with the rest.
void HiddenObjects::setObjectsEnabled(bool enabled) {
  if (!movingObjects_) return;
  for (const auto& child : movingObjects_->children())
    if (auto button = std::dynamic_pointer_cast<MovieButton>(child)) {
      button->setEnabled(enabled);
      if (!enabled) setHovered(*button, false);
    }
}

// The clicked door plays on from where it stands; every other open door closes.
void HiddenObjects::clickDoor(platform::MovieClip& door) {
  door.play();
  // Frame 1 counts as closed, so a door standing there isn't set off.
  for (const auto& other : doors_)
    if (other.get() != &door && other->currentFrame() != 1) other->play();
}

// Takes at most one letter a frame, in order. Other keys don't reset the progress: for the word
// "cat", the keys c, x, a, t still complete it. Once complete, the index equals the length and the
// first test fails, so leave isn't called again from here.
void HiddenObjects::checkCheatWord(platform::Event&) {
  if (auto* stage = this->stage()) stage->setFocus(stage->self());
  const std::string word = CHEAT_WORD;
  if (static_cast<size_t>(cheatIndex_) < word.size() && Input::kd(word.substr(cheatIndex_, 1))) {
    ++cheatIndex_;
    if (static_cast<size_t>(cheatIndex_) == word.size()) leave();
  }
  Input::clear();
}

void HiddenObjects::leave() { Transition::start(scene_.nextScreen); }

}  // namespace odelia

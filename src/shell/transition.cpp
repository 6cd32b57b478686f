/*
 * Runs a screen change as a small state machine on the transition clip. startAnimation picks the
 * frame, hides the popping set and plays the animation from its start; startButtons pops the set
 * in and moves the game clip; next shrinks the set and lets the animation play on; endAnimation
 * hides the clip. The phase keeps steps from running twice or out of turn, while the popping set
 * and the list of delayed calls record what stopRun has to end.
 */
#include "shell/transition.h"

#include <algorithm>
#include <map>

#include "platform/context.h"
#include "platform/tween/tween.h"
#include "shell/game.h"

namespace odelia {

namespace {

constexpr double POP_SECONDS = 0.5;
constexpr double THUMB_PULSE_DELAY = 0.5;
constexpr double PLAY_ON_DELAY = 0.4;
constexpr double UI_ZOOM = 3;

struct TransitionSlot {
  std::weak_ptr<Transition> transition;
};

// The slot refers to the clip weakly, so it does not keep the clip alive, and singleton returns
// null once the clip has gone.
std::weak_ptr<Transition>& theTransition() { return platform::Context::current().service<TransitionSlot>().transition; }

platform::TweenValues scaleTo(double scale) { return {{"scaleX", scale}, {"scaleY", scale}}; }

bool isUi(const platform::DisplayObject& object) { return object.name() == FlashTransition::UI_TAG; }

// The scale a member of the popping set has while it is out of view.
double hiddenScale(const platform::DisplayObject& object) { return isUi(object) ? UI_ZOOM : 0; }

}  // namespace

std::shared_ptr<Transition> Transition::singleton() { return theTransition().lock(); }

void Transition::start(const std::string& tag, std::optional<int> variant) {
  if (auto transition = singleton())
    transition->startAnimation(tag, variant);
  else
    platform::Trace::write("no transition clip to go to '" + tag + "'");
}

void Transition::construct() {
  MenuPanel::construct();
  setGameZone("");
  setVisible(false);
  theTransition() = std::static_pointer_cast<Transition>(self());
}

void Transition::startAnimation(const std::string& tag, std::optional<int>) {
  if (auto game = Game::singleton()) game->gotoAndStop(tag);
}

std::optional<int> FlashTransition::frameFor(const std::string& leaving, std::optional<int> variant) {
  static const std::map<std::string, int> fixedFrames = {
      {Game::CREDITS_TAG, 1},  {Game::FLOWERSHOP_TAG, 1}, {Game::FINALENDSCREEN_TAG, 1}, {Game::FACIAL_TAG, 3},
      {Game::HAIRCIAL_TAG, 4}, {Game::MAKEOVER_TAG, 5},   {Game::HIDDENOBJECTS_TAG, 6},  {Game::HIDDENOBJECTS2_TAG, 6}};
  // On these two labels the caller's variant is the frame, and no variant means no transition: the
  // race passes 8 and gets frame 8. Labels in the table ignore the variant, so leaving the facial
  // screen gives frame 3 whatever was passed.
  if (leaving == Game::TITLESCREEN_TAG || leaving == Game::RACEGAME_TAG) return variant;
  if (auto it = fixedFrames.find(leaving); it != fixedFrames.end()) return it->second;
  return std::nullopt;
}

void FlashTransition::construct() {
  Transition::construct();
  addFrameScript(SHIFTED_NEXT_FRAME, [this] {
    if (auto next = getChildByName(NEXT_BUTTON)) next->setX(next->x() + NEXT_SHIFT);
  });
}

void FlashTransition::startAnimation(const std::string& tag, std::optional<int> variant) {
  auto game = Game::singleton();
  if (!game) return;
  if (phase_ == Phase::Started) {
    platform::Trace::write("already leaving for '" + frame_ + "'; '" + tag + "' is not started");
    return;
  }
  const std::optional<int> chosen = frameFor(game->currentLabel(), variant);
  if (!chosen) {
    platform::Trace::write("no transition from '" + game->currentLabel() + "' to '" + tag + "'");
    return;
  }
  // Has to come before collectCont refills the popping set, because stopRun finds the tweens to
  // kill through the old members.
  stopRun();
  gotoAndStop(*chosen);
  animation_ = platform::childAs<platform::MovieClip>(*this, ANIM);
  if (!animation_) {
    platform::Trace::write("transition frame " + std::to_string(*chosen) + " has no '" + ANIM + "'; going on at once");
    Transition::startAnimation(tag);
    return;
  }
  initializePanel();
  collectCont();
  // The thumbnails lose their tweens before their scale is set below, since a pulse still running
  // would overwrite it.
  for (const auto& thumb : thumbs())
    if (thumb) platform::Tween::killTweensOf(thumb.get());
  for (const auto& member : cont_) member->setScale(hiddenScale(*member));
  setVisible(true);
  // Every start plays the animation from its beginning. One new on this frame runs its first
  // frame's script (a stop) now, so that the script does not stop the play that follows.
  animation_->gotoAndStop(1);
  animation_->runPendingFrameScript();
  animation_->play();
  frame_ = tag;
  phase_ = Phase::Started;
}

void FlashTransition::collectCont() {
  cont_.clear();
  // A child can qualify both as a button or thumbnail and by its name. Listed twice, it would get
  // two tweens on the same scale.
  const auto add = [this](const platform::DisplayObjectPtr& member) {
    if (member && std::find(cont_.begin(), cont_.end(), member) == cont_.end()) cont_.push_back(member);
  };
  add(getChildByName(NEXT_BUTTON));
  add(getChildByName(GAMES_BUTTON));
  for (const auto& thumb : thumbs()) add(thumb);
  for (const auto& child : children())
    if (child->name().find(CLIP_TAG) != std::string::npos || child->name().find(UI_TAG) != std::string::npos)
      add(child);
}

std::weak_ptr<FlashTransition> FlashTransition::weakSelf() { return std::static_pointer_cast<FlashTransition>(self()); }

void FlashTransition::schedule(double seconds, void (FlashTransition::*step)()) {
  scheduled_.push_back(platform::Tween::delayedCall(seconds, [weak = weakSelf(), step] {
    if (auto transition = weak.lock()) (transition.get()->*step)();
  }));
}

void FlashTransition::stopRun() {
  for (const auto& call : scheduled_) platform::Tween::killDelayedCall(call);
  scheduled_.clear();
  for (const auto& member : cont_) platform::Tween::killTweensOf(member.get());
}

void FlashTransition::startButtons() {
  if (phase_ != Phase::Started) return;
  phase_ = Phase::Waiting;
  for (const auto& member : cont_) platform::Tween::to(member, POP_SECONDS, {.properties = scaleTo(1)});
  schedule(THUMB_PULSE_DELAY, &FlashTransition::pulseThumbs);
  auto nextButton = platform::childAs<MovieButton>(*this, NEXT_BUTTON);
  // Without a next button nothing would end the wait, so the animation plays on at once and
  // doneTransition moves the phase to PlayingOut.
  if (nextButton)
    nextButton->clickFunction = [weak = weakSelf()](platform::MouseEvent&) {
      if (auto transition = weak.lock()) transition->next();
    };
  else
    doneTransition();
  if (auto game = Game::singleton()) game->gotoAndStop(frame_);
}

void FlashTransition::pulseThumbs() {
  for (const auto& thumb : thumbs()) animate(thumb);
}

void FlashTransition::next() {
  if (phase_ != Phase::Waiting) return;
  phase_ = Phase::PlayingOut;
  // Ends the pop-in and a pulse not yet due before the shrink begins. After a click 0.2 s into the
  // wait, the pulse due at 0.5 s would otherwise start in the middle of the shrink, which lasts
  // until 0.7 s.
  stopRun();
  for (const auto& member : cont_)
    platform::Tween::to(member, POP_SECONDS, {.properties = scaleTo(hiddenScale(*member))});
  // The delay is 0.4 s against 0.5 s of shrinking, so the animation resumes while the buttons are
  // in their last tenth of a second.
  schedule(PLAY_ON_DELAY, &FlashTransition::doneTransition);
}

void FlashTransition::endAnimation() {
  setVisible(false);
  // Comes before the set is cleared, as stopRun needs its members to kill their tweens.
  stopRun();
  cont_.clear();
  phase_ = Phase::Hidden;
}

void FlashTransition::doneTransition() {
  if (phase_ == Phase::Waiting) phase_ = Phase::PlayingOut;
  if (animation_) animation_->play();
}

}  // namespace odelia

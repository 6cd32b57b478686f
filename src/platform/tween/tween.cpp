#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "platform/context.h"
#include "platform/trace.h"

namespace platform {

namespace {

// Clock times this close are the same instant: sums of 1/30 s ticks drift by far less, so a 0.5 s tween
// ends on exactly its 15th tick.
constexpr double SAME_INSTANT = 1e-6;

double secondsOrZero(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void reportMissingProperty(const std::string& name) {
  Trace::write("tween: the object has no numeric property \"" + name + "\"; the tween leaves it alone");
}

void runCallback(const std::function<void()>& callback, const char* which) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& error) {
    Trace::write(std::string("tween: an ") + which + " callback failed: " + error.what());
  } catch (...) {
    Trace::write(std::string("tween: an ") + which + " callback failed");
  }
}

}  // namespace

// The tween clock: its time, and every tween not yet swept away, in order of creation.
class Tween::Clock {
 public:
  static Clock& instance() { return Context::current().service<Clock>(); }
  // The clock if the current context has one: killing tweens needs no new clock, and objects may be
  // destroyed after their context has gone.
  static Clock* existing() { return Context::exists() ? Context::current().find<Clock>() : nullptr; }
  // Objects still tweened at exit are released while the clock itself is still whole, since their
  // destructors may kill tweens.
  ~Clock() {
    std::vector<Handle> remaining = std::move(tweens);
    tweens.clear();
    for (const Handle& tween : remaining) tween->stop();
  }

  double time = 0;
  std::vector<Handle> tweens;

  void advance(double seconds);
  void takeOver(const Tween& starter);
  template <class Predicate>
  void killWhere(Predicate matches);
  void sweepUnlessAdvancing() {
    if (!advancing_) sweep();
  }

 private:
  void sweep();

  bool advancing_ = false;
};

void Tween::Clock::advance(double seconds) {
  if (advancing_) {
    Trace::write("tween: the clock cannot be advanced from a tween callback; ignored");
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0) {
    Trace::write("tween: the clock cannot advance by " + std::to_string(seconds) + " s; ignored");
    return;
  }
  struct AdvancingFlag {
    explicit AdvancingFlag(bool& flag) : flag(flag) { flag = true; }
    ~AdvancingFlag() { flag = false; }
    bool& flag;
  };
  {
    AdvancingFlag advancing(advancing_);
    time += seconds;
    // Tweens made by callbacks during this advance are appended and wait for the next one.
    for (size_t i = 0, made = tweens.size(); i < made; ++i) {
      Handle tween = tweens[i];
      if (tween->phase_ != Phase::Finished) tween->step(time);
    }
  }
  sweep();
}

void Tween::Clock::takeOver(const Tween& starter) {
  for (size_t i = 0; i < tweens.size(); ++i) {
    Handle other = tweens[i];
    if (other.get() != &starter && other->phase_ == Phase::Running && other->target_ == starter.target_ &&
        other->dropTracksOf(starter)) {
      other->stop();
    }
  }
}

template <class Predicate>
void Tween::Clock::killWhere(Predicate matches) {
  for (size_t i = 0; i < tweens.size(); ++i) {
    Handle tween = tweens[i];
    if (matches(*tween)) tween->stop();
  }
  sweepUnlessAdvancing();
}

// Finished tweens leave the clock and drop their callbacks (and whatever those hold). The list is set
// right before anything is destroyed, since destructors may make or kill tweens.
void Tween::Clock::sweep() {
  std::vector<Handle> finished;
  std::erase_if(tweens, [&finished](const Handle& tween) {
    if (tween->phase_ != Phase::Finished) return false;
    finished.push_back(tween);
    return true;
  });
  for (const Handle& tween : finished) {
    tween->onUpdate_ = nullptr;
    tween->onComplete_ = nullptr;
  }
}

Tween::Tween(Passkey, std::shared_ptr<Tweenable> target, double seconds, TweenVars vars)
    : target_(std::move(target)),
      duration_(secondsOrZero(seconds)),
      startTime_(Clock::instance().time + secondsOrZero(vars.delay)),
      ease_(vars.ease),
      repeat_(std::max(vars.repeat, -1)),
      yoyo_(vars.yoyo),
      repeatDelay_(secondsOrZero(vars.repeatDelay)),
      onUpdate_(std::move(vars.onUpdate)),
      onComplete_(std::move(vars.onComplete)) {
  if (duration_ + repeatDelay_ <= 0) repeat_ = 0;  // cycles of no length cannot repeat
}

Tween::Handle Tween::to(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars) {
  TweenValues endValues = std::move(vars.properties);
  Handle tween = make(std::move(target), seconds, std::move(vars));
  if (!tween->isActive()) return tween;
  for (const auto& [name, end] : endValues) tween->tracks_.push_back({name, 0, end});
  tween->startValuesKnown_ = false;
  return schedule(std::move(tween));
}

Tween::Handle Tween::from(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars) {
  TweenValues startValues = std::move(vars.properties);
  Handle tween = make(std::move(target), seconds, std::move(vars));
  if (!tween->isActive()) return tween;
  for (const auto& [name, start] : startValues) {
    double current = 0;
    if (tween->readCurrentValue(name, current)) tween->tracks_.push_back({name, start, current});
  }
  tween->render(0);
  return schedule(std::move(tween));
}

Tween::Handle Tween::fromTo(std::shared_ptr<Tweenable> target, double seconds, const TweenValues& fromValues,
                            TweenVars vars) {
  TweenValues endValues = std::move(vars.properties);
  Handle tween = make(std::move(target), seconds, std::move(vars));
  if (!tween->isActive()) return tween;
  for (const auto& [name, end] : endValues) {
    auto given = fromValues.find(name);
    double start = 0;
    if (given != fromValues.end()) {
      start = given->second;
    } else if (!tween->readCurrentValue(name, start)) {
      continue;
    }
    tween->tracks_.push_back({name, start, end});
  }
  tween->render(0);
  return schedule(std::move(tween));
}

Tween::Handle Tween::delayedCall(double seconds, std::function<void()> call) {
  TweenVars vars;
  vars.delay = seconds;
  vars.onComplete = std::move(call);
  return schedule(std::make_shared<Tween>(Passkey{}, nullptr, 0, std::move(vars)));
}

void Tween::killTweensOf(const Tweenable* target) {
  if (!target) return;
  if (Clock* clock = Clock::existing())
    clock->killWhere([target](const Tween& tween) { return tween.target_.get() == target; });
}

void Tween::killDelayedCall(const Handle& call) {
  if (call) call->kill();
}

void Tween::killAll() {
  Clock::instance().killWhere([](const Tween&) { return true; });
}

void Tween::advanceClock(double seconds) { Clock::instance().advance(seconds); }

double Tween::clockTime() { return Clock::instance().time; }

void Tween::kill() {
  stop();
  if (Clock* clock = Clock::existing()) clock->sweepUnlessAdvancing();
}

bool Tween::isActive() const { return phase_ != Phase::Finished; }

Tween::Handle Tween::make(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars) {
  bool hasTarget = target != nullptr;
  Handle tween = std::make_shared<Tween>(Passkey{}, std::move(target), seconds, std::move(vars));
  if (!hasTarget) {
    Trace::write("tween: a property tween was asked for without an object; ignored");
    tween->phase_ = Phase::Finished;
  }
  return tween;
}

Tween::Handle Tween::schedule(Handle tween) {
  Clock& clock = Clock::instance();
  clock.tweens.push_back(tween);
  if (tween->startTime_ <= clock.time) tween->begin();
  clock.sweepUnlessAdvancing();
  return tween;
}

bool Tween::readCurrentValue(const std::string& name, double& value) const {
  std::optional<double> current = target_->numericProperty(name);
  if (!current) {
    reportMissingProperty(name);
    return false;
  }
  value = *current;
  return true;
}

void Tween::begin() {
  phase_ = Phase::Running;
  if (target_) Clock::instance().takeOver(*this);
}

void Tween::step(double now) {
  if (phase_ == Phase::Waiting) {
    if (now < startTime_ - SAME_INSTANT) return;
    begin();
  }
  if (!startValuesKnown_) readStartValues();
  double elapsed = now - startTime_;
  double total = (repeat_ + 1) * duration_ + repeat_ * repeatDelay_;
  if (repeat_ >= 0 && elapsed >= total - SAME_INSTANT) {
    complete();
    return;
  }
  render(ratioAt(elapsed));
  if (phase_ == Phase::Running) runCallback(onUpdate_, "onUpdate");
}

void Tween::readStartValues() {
  startValuesKnown_ = true;
  std::erase_if(tracks_, [this](Track& track) { return !readCurrentValue(track.name, track.start); });
}

void Tween::complete() {
  bool endsBackwards = yoyo_ && repeat_ % 2 == 1;
  render(endsBackwards ? 0 : 1);
  if (phase_ == Phase::Running) runCallback(onUpdate_, "onUpdate");
  if (phase_ != Phase::Running) return;  // killed by its own update
  phase_ = Phase::Finished;
  std::function<void()> onComplete = std::exchange(onComplete_, nullptr);
  std::shared_ptr<Tweenable> target = std::move(target_);  // kept until the callback has returned
  runCallback(onComplete, "onComplete");
}

// Writes start + (end - start) * ratio; ratios 0 and 1 give the start and end values exactly.
void Tween::render(double ratio) {
  for (size_t i = 0; i < tracks_.size() && target_;) {
    const Track& track = tracks_[i];
    double value = ratio == 1 ? track.end : track.start + (track.end - track.start) * ratio;
    if (target_->setNumericProperty(track.name, value)) {
      ++i;
    } else {
      reportMissingProperty(track.name);
      tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// The eased ratio `elapsed` seconds after the start: the cycle's own progress, backwards in the odd cycles
// of a yoyo, held at the cycle's end during a repeat delay.
double Tween::ratioAt(double elapsed) const {
  double period = duration_ + repeatDelay_;
  double cycle = std::floor((elapsed + SAME_INSTANT) / period);
  double intoCycle = std::max(0.0, elapsed - cycle * period);
  double fraction = duration_ > 0 ? std::min(intoCycle / duration_, 1.0) : 1;
  bool backwards = yoyo_ && std::fmod(cycle, 2) == 1;
  return applyEase(ease_, backwards ? 1 - fraction : fraction);
}

// Gives up the properties that `newer` drives; true when nothing is left to drive.
bool Tween::dropTracksOf(const Tween& newer) {
  if (tracks_.empty()) return false;
  std::erase_if(tracks_, [&newer](const Track& track) {
    return std::any_of(newer.tracks_.begin(), newer.tracks_.end(),
                       [&track](const Track& taken) { return taken.name == track.name; });
  });
  return tracks_.empty();
}

void Tween::stop() {
  if (phase_ == Phase::Finished) return;
  phase_ = Phase::Finished;
  target_.reset();
}

}  // namespace platform

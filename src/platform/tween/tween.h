#pragma once
// Tweens: numeric properties of an object driven from start to end values over time on the tween clock,
// with an easing curve, a delay, repeats and callbacks; and delayed calls on the same clock.
//
// The tween clock moves only when the frame loop calls Tween::advanceClock (one tick, 1/30 s, per frame).
// Rules, as in the classic tweening library:
// - to() reads its start values on its first step once its delay has run out (so a value set right after
//   making the tween is where it starts) and ends at the given values; from() writes the given values at
//   once and ends at the values the object had when the tween was made; fromTo() writes its start values at
//   once. The default curve is quadratic ease-out.
// - A tween starts when it is made, or when its delay has run out. Starting, it takes over the properties it
//   shares with every other running tween of the same object ("auto" overwrite): those stop driving them,
//   and a tween left with nothing to drive is killed without its completion callback. Tweens still waiting
//   on their delay are not touched.
// - repeat N runs N more cycles (-1: for ever), repeatDelay seconds apart; with yoyo every other cycle runs
//   backwards, retracing the curve. onUpdate follows every step; onComplete follows the step that wrote the
//   final values; an endless tween never completes.
// - A tween holds its object until it completes or is killed, whether or not the object is shown; kill
//   endless tweens when their object goes.
// - Tweens step in order of creation. Callbacks may make and kill tweens, their own included, while the
//   clock advances; a tween made during an advance takes its first step on the next one. A callback that
//   throws is reported to the trace.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/easing.h"
#include "platform/tween/tweenable.h"

namespace platform {

using TweenValues = std::map<std::string, double>;

struct TweenVars {
  TweenValues properties{};     // property name -> end value; for from(), the start value
  double delay = 0;             // seconds before the tween starts
  Ease ease = easing::quadOut;  // nullptr: linear
  std::function<void()> onUpdate{};
  std::function<void()> onComplete{};
  int repeat = 0;  // further cycles after the first; -1 repeats for ever
  bool yoyo = false;
  double repeatDelay = 0;  // seconds between cycles, holding the values of the cycle's end
};

class Tween {
  struct Passkey {};

 public:
  using Handle = std::shared_ptr<Tween>;

  static Handle to(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars);
  static Handle from(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars);
  // Properties of `vars` missing from `fromValues` start from their value when the tween is made.
  static Handle fromTo(std::shared_ptr<Tweenable> target, double seconds, const TweenValues& fromValues,
                       TweenVars vars);
  // Calls `call` once, `seconds` from now on the tween clock.
  static Handle delayedCall(double seconds, std::function<void()> call);

  // Kills every tween of the object, running or waiting on its delay; no completion callback runs.
  static void killTweensOf(const Tweenable* target);
  // Cancels a delayed call that has not fired yet; an empty handle is ignored.
  static void killDelayedCall(const Handle& call);
  // Kills every tween and delayed call, releasing their objects (at shutdown, between tests).
  static void killAll();

  static void advanceClock(double seconds);
  static double clockTime();

  // Stops the tween where it stands; its completion callback does not run.
  void kill();
  // True from creation, delay included, until the tween completes or is killed.
  bool isActive() const;

  Tween(Passkey, std::shared_ptr<Tweenable> target, double seconds, TweenVars vars);

 private:
  class Clock;
  enum class Phase { Waiting, Running, Finished };
  struct Track {
    std::string name;
    double start = 0;
    double end = 0;
  };

  static Handle make(std::shared_ptr<Tweenable> target, double seconds, TweenVars vars);
  static Handle schedule(Handle tween);

  bool readCurrentValue(const std::string& name, double& value) const;
  void begin();
  void step(double now);
  void readStartValues();
  void complete();
  void render(double ratio);
  double ratioAt(double elapsed) const;
  bool dropTracksOf(const Tween& newer);
  void stop();

  std::shared_ptr<Tweenable> target_;
  std::vector<Track> tracks_;
  bool startValuesKnown_ = true;
  double duration_;
  double startTime_;
  Ease ease_;
  int repeat_;
  bool yoyo_;
  double repeatDelay_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
  Phase phase_ = Phase::Waiting;
};

}  // namespace platform

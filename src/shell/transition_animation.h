#pragma once
// The "anim" clips of the transition frames. Their frame scripts drive the transition: its
// middle, where the screen is swapped and the next button waits, and its end, where it hides.
// The kinds into the race also hold the race with its go flag until they play out.
//   A: stops on 1; middle on 27 (stops there); go on 38; end on 53.
//   B: stops on 1; middle on 71 (stops there); go on 83; end on 99.
//   C: never stops: middle on 8, end on 18, and the same again on every later pass.
//   D: stops on 1; middle on 2 (stops there); plays on from 3 with no end: it stays shown.

#include <string>

#include "platform/display/movie_clip.h"

namespace odelia {

class FlashTransition;

class TransitionAnimation : public platform::MovieClip {
 public:
  enum class Kind { A, B, C, D };
  static constexpr const char* CLASS_NAMES[] = {"TransitionAnimA", "TransitionAnimB", "TransitionAnimC",
                                                "TransitionAnimD"};

  explicit TransitionAnimation(Kind kind) : kind_(kind) {}
  void construct() override;
  Kind kind() const { return kind_; }

 private:
  void scriptsOfA();
  void scriptsOfB();
  void scriptsOfC();
  void scriptsOfD();
  void middle();
  void end();
  void playOn();
  // The race's go flag, written only when the game clip shows the race.
  static void setGoIfRacing(bool go);
  FlashTransition* transition();

  Kind kind_;
};

}  // namespace odelia

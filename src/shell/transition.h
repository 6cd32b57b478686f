#pragma once
// The way from one screen to the next. Transition, the base, moves the game clip to the next
// screen's tag at once; FlashTransition, the transition clip of the game, covers the game with
// an animation, swaps the screen half-way through, waits for its next button and plays out.
// The clip lies above the screens for the whole run and is hidden while no transition runs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "shell/menu_panel.h"

namespace odelia {

class Transition : public MenuPanel {
 public:
  // The transition clip, while it exists.
  static std::shared_ptr<Transition> singleton();
  // startAnimation on the transition clip, when there is one.
  static void start(const std::string& tag, std::optional<int> variant = std::nullopt);

  // Sets its zone label to "" and hides itself.
  void construct() override;
  // Goes on to the screen of the tag; `variant` picks the animation where the caller chooses it.
  virtual void startAnimation(const std::string& tag, std::optional<int> variant = std::nullopt);
};

class FlashTransition : public Transition {
 public:
  static constexpr const char* NEXT_BUTTON = "next_button";
  static constexpr const char* ANIM = "anim";
  static constexpr const char* UI_TAG = "UI";
  static constexpr const char* CLIP_TAG = "clip";
  // On this frame the next button stands this far right of its place in the artwork.
  static constexpr int SHIFTED_NEXT_FRAME = 5;
  static constexpr double NEXT_SHIFT = 182;

  // The frame for leaving the label, or none when the label has no transition.
  static std::optional<int> frameFor(const std::string& leaving, std::optional<int> variant);

  void construct() override;
  // Where a run stands. Hidden: no run. Started: covering the screen being left, which a repeated
  // request (a double click) does not restart. Waiting: at the middle, for the next button.
  // PlayingOut: after the next button, until the end (kind D stays here, shown).
  enum class Phase { Hidden, Started, Waiting, PlayingOut };

  // Chooses the frame by the screen being left and starts its animation; ignored while a run
  // has not reached its middle yet.
  void startAnimation(const std::string& tag, std::optional<int> variant = std::nullopt) override;
  // The animation's middle: buttons pop in, the next button is wired, the game clip moves on.
  // Once per run: a looping animation's later passes leave the buttons and the screen alone.
  void startButtons();
  // The animation's end: the transition hides, and its buttons stop pulsing.
  void endAnimation();
  // Plays the animation on from where it stopped.
  void doneTransition();

  const std::shared_ptr<platform::MovieClip>& animation() const { return animation_; }
  // The tag of the screen to go to.
  const std::string& frame() const { return frame_; }
  const std::vector<platform::DisplayObjectPtr>& cont() const { return cont_; }
  Phase phase() const { return phase_; }

 private:
  void collectCont();
  // The player released the next button: buttons shrink, the animation plays on shortly.
  void next();
  std::weak_ptr<FlashTransition> weakSelf();
  // Calls `step` after `seconds`, unless the run has moved on by then.
  void schedule(double seconds, void (FlashTransition::*step)());
  void pulseThumbs();
  // Ends what the run left going: its delayed steps and its members' tweens.
  void stopRun();

  std::shared_ptr<platform::MovieClip> animation_;
  std::string frame_;
  std::vector<platform::DisplayObjectPtr> cont_;
  Phase phase_ = Phase::Hidden;
  std::vector<platform::Tween::Handle> scheduled_;
};

}  // namespace odelia

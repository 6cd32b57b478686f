#pragma once
// A care step game: the facial and the hair care. The heroine sits in the salon chair; each step
// is a frame of the body artwork with one or more tools used in turn. The screen offers a tool
// button, the pointer becomes the tool, and the child works the body's zones until the tool is
// done; then the next tool is offered or the body moves on to its next step. When steps 1 to 7
// are used up the journey goes on one second later; "skip_button" and the cheat word leave at once.
//
// Artwork names the screen looks up:
//   screen: "stepsClip", "bodyClip", "mouseClip" (cursor; frame 2 on, one frame per pointer tool in
//     use order; its first child is the tool's picture, frames 1/2 = blown to the left/right),
//     "textB" (one frame per instruction), optional "skip_button", "games_button1",
//     "pauseButton" and "pausePopUp" (the pause overlay).
//   stepsClip: "butoane_s", "butoane_d" (left and right column buttons, each named ..S_T with S
//     the step digit and T the tool digit, one underscore), tool buttons "<tool>S_T" with <tool>
//     one of "moveButton", "showerButton", "blowButton", "bubbleButton", "animClickButton",
//     "clearMoveButton", "clearBubbleButton" (frame 3 while not offered; the hair care also shows
//     frame 4 on column buttons of later tools), hints "hint" (animated), "hint1".."hint9",
//     "hint5" (facial) or "hint7" (hair care), "hintMove", "hint_1" (all optional).
//   bodyClip, frame n = step n: zones "nZone1".."nZoneN", items "item1".., hair "hair1".., optional
//     "stuff", "eyelash", "animation<step>" and every "animation..", "remove<step>", "remove4",
//     "animation2", "hair1", "hair2", "hairLeft", "hairLeft1", "hairRight", "hairRight1", "par1",
//     "par2", "bubbleZone", "zona_stea" (the star spot).
//   Symbols built by name: "ProgressBar", "Bubble", "Stea".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "care/care_rules.h"
#include "shell/menu_panel.h"

namespace odelia {

class CareScreen : public MenuPanel {
 public:
  explicit CareScreen(CareRules rules) : rules_(std::move(rules)) {}
  void construct() override;

  const CareRules& rules() const { return rules_; }

 protected:
  void create() override;

 private:
  CareRules rules_;
};

// The facial, between the two hidden-object searches.
class Facial : public CareScreen {
 public:
  Facial() : CareScreen(CareRules::facial()) {}
};

// The hair care, between the second search and the wardrobe.
class Haircial : public CareScreen {
 public:
  Haircial() : CareScreen(CareRules::hairCare()) {}
};

}  // namespace odelia

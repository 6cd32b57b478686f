#pragma once
// What sets one care game apart from the other: the facial and the hair care are one screen
// played by two sets of rules.

#include <array>
#include <string>
#include <vector>

namespace odelia {

// Which hint a tool hides when its button is pressed: "hint" followed by the step number, by the
// number of the tool within the step, or the hint of a step's later tools.
enum class PressedHint { STEP, TOOL, LATER_TOOL };

// How a kind of tool starts.
struct ToolStart {
  PressedHint hint = PressedHint::TOOL;
  // Whether the tool shows a progress bar.
  bool bar = false;
  // How far the pressed button moves along x.
  double buttonShift = 0;
};

struct CareRules {
  static CareRules facial();
  static CareRules hairCare();

  // Where the journey goes at the end and on leaving early.
  std::string nextScreen;
  // The frame that column buttons of other tool indices show at a step start; 0 leaves them be.
  int otherToolColumnFrame = 0;
  // The suffix of the hint offered with the second and later tools of a step.
  std::string laterToolHint;
  // Instruction frame: step + tool - 1 for steps 1 and 2, step + tool for step 3, and this much
  // more from step 4 on.
  int instructionShiftFromStep4 = 0;

  // Move tool: the steps that show the plain hint "hint" instead of "hint_1".
  std::array<int, 2> plainHintSteps{};
  // Steps with fewer zones than this fill each item at 1 / fewZonesDivisor of the pace.
  int fewZonesBelow = 3;
  double fewZonesDivisor = 3;
  // Whether the move tool also fades "remove4" in step 4.
  bool moveFadesRemove4 = false;
  // Whether the layer the move tool hides at its end is numbered by the steps clip's frame
  // rather than the body's.
  bool removeLayerByStepsFrame = false;

  ToolStart shower, blow, bubble, animation, clearBubble;

  // Shower: each move raises the zone's item in this many equal parts of cs and lowers its hair by
  // one part; `showerAlsoRaises` (if any) is raised by cs on every move.
  int showerParts = 1;
  std::string showerAlsoRaises;

  // Blow: the moves it takes, and the hair pieces it hides and shows at its end.
  int blowMoves = 0;
  std::vector<std::string> blowEndHides;
  std::vector<std::string> blowEndShows;

  // Bubble: done at `bubbles` bubbles (one every 11th move); a bar would be full at
  // `bubbleBarFull` bubbles.
  int bubbles = 0;
  int bubbleBarFull = 40;
};

}  // namespace odelia

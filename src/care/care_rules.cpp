/*
 * Holds the two sets of values that the shared care screen and its tools read while they play.
 * Each factory returns a complete set by value; a field it does not name, such as fewZonesBelow,
 * keeps its default.
 */
#include "care/care_rules.h"

namespace odelia {

// With showerParts 2 and a pace of 0.05, one shower move raises the item by 0.025 twice but lowers
// the hair by 0.025 once, so the item is full while half the hair is left.
CareRules CareRules::facial() {
  return {.nextScreen = "HiddenObjects2",
          .otherToolColumnFrame = 0,
          .laterToolHint = "5",
          .instructionShiftFromStep4 = 0,
          .plainHintSteps = {2, 3},
          .fewZonesDivisor = 3,
          .moveFadesRemove4 = true,
          .removeLayerByStepsFrame = false,
          .shower = {.hint = PressedHint::TOOL},
          .blow = {.hint = PressedHint::TOOL},
          .bubble = {.hint = PressedHint::TOOL},
          .animation = {.hint = PressedHint::STEP},
          .clearBubble = {.hint = PressedHint::TOOL},
          .showerParts = 2,
          .showerAlsoRaises = "",
          .blowMoves = 325,
          .blowEndHides = {},
          .blowEndShows = {"par1", "par2"},
          .bubbles = 60};
}

// Ends the bubble tool at 20 bubbles; as bubbleBarFull stays at its default of 40, the bar is then
// half full.
CareRules CareRules::hairCare() {
  constexpr double SHIFT = -200;
  return {.nextScreen = "Makeover",
          .otherToolColumnFrame = 4,
          .laterToolHint = "7",
          .instructionShiftFromStep4 = 1,
          .plainHintSteps = {3, 6},
          .fewZonesDivisor = 5,
          .moveFadesRemove4 = false,
          .removeLayerByStepsFrame = true,
          .shower = {.hint = PressedHint::STEP, .bar = true, .buttonShift = SHIFT},
          .blow = {.hint = PressedHint::STEP, .bar = true},
          .bubble = {.hint = PressedHint::STEP, .bar = true},
          .animation = {.hint = PressedHint::TOOL},
          .clearBubble = {.hint = PressedHint::LATER_TOOL, .bar = true, .buttonShift = SHIFT},
          .showerParts = 1,
          .showerAlsoRaises = "item2",
          .blowMoves = 250,
          .blowEndHides = {"hairLeft", "hairLeft1", "hairRight", "hairRight1"},
          .blowEndShows = {"par1"},
          .bubbles = 20};
}

}  // namespace odelia

#pragma once
// The tools of the care games, one offered at a time by a tool button of the steps clip. Six are
// pointer tools: the pointer becomes the tool and every pointer move over one of the body's zones
// counts one move, until the tool's work is done. The seventh plays an animation of the body.
//
// Artwork names the tools look up in the body (unless said otherwise):
//   move ("moveButton"): "item<zone>"; "remove4" (facial, step 4); "remove<step>" (optional);
//     hints "hintMove", "hint", "hint_1" in the steps clip.
//   shower ("showerButton"): "item<zone>", "hair<zone>"; hair care: "item2".
//   blow ("blowButton"): "hair1", "hair2", "hairLeft", "hairLeft1", "hairRight", "hairRight1",
//     "par1", "par2" (facial); the cursor's first child, frame 1 blown left, frame 2 right.
//   bubble ("bubbleButton"): "bubbleZone" (the foam area), "zona_stea".
//   animation ("animClickButton"): "animation<step>", "zona_stea".
//   clear move ("clearMoveButton"): "item1", optional "animation2".
//   clear bubble ("clearBubbleButton"): zone "nZone1" only, the foam area, "zona_stea".

#include <array>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "care/care_rules.h"
#include "core/movie_button.h"
#include "platform/events/event.h"

namespace odelia {

class CareScreen;

enum class ToolKind { MOVE, SHOWER, BLOW, BUBBLE, ANIMATION, CLEAR_MOVE, CLEAR_BUBBLE };

class CareTool : public std::enable_shared_from_this<CareTool> {
 public:
  static constexpr const char* MOVE_BUTTON_TAG = "moveButton";
  static constexpr const char* SHOWER_BUTTON_TAG = "showerButton";
  static constexpr const char* BLOW_BUTTON_TAG = "blowButton";
  static constexpr const char* BUBBLE_BUTTON_TAG = "bubbleButton";
  static constexpr const char* ANIM_CLICK_BUTTON = "animClickButton";
  static constexpr const char* CLEAR_MOVE_BUTTON_TAG = "clearMoveButton";
  static constexpr const char* CLEAR_BUBBLE_BUTTON_TAG = "clearBubbleButton";
  static constexpr const char* HINT_MOVE = "Move";     // "hintMove"
  static constexpr const char* HINT_MOVE_TOOL = "_1";  // "hint_1"
  static constexpr const char* BUBBLE_ZONE_TAG = "bubbleZone";
  static constexpr const char* BUBBLE_SYMBOL = "Bubble";
  static constexpr int MOVES_PER_BUBBLE = 11;

  // The kinds in the order in which a step's tool button is looked for, with their button tags.
  static const std::array<std::pair<ToolKind, const char*>, 7>& kinds();

  // A tool of the kind for the screen, not yet in use.
  static std::shared_ptr<CareTool> make(ToolKind kind, CareScreen& screen);
  virtual ~CareTool() = default;

  // The tool's button was released: the button is disabled and loses its callback, then the tool
  // starts.
  void press(MovieButton& button);
  bool inUse() const { return state_ == State::IN_USE; }
  bool complete() const { return state_ == State::COMPLETE; }

 protected:
  explicit CareTool(CareScreen& screen) : screen_(screen) {}
  virtual void start(MovieButton& button) = 0;

  CareScreen& screen() const { return screen_; }
  double cs() const;
  int step() const;
  int zoneCount() const;
  // The suffix of the hint the tool's press hides, as the rules choose it; read before the tool
  // is taken.
  std::string pressedHint(const ToolStart& start) const;
  // Listens to pointer moves over zones first..last that exist.
  using ZoneHandler = void (CareTool::*)(int zone, platform::MouseEvent& event);
  void listenZones(int first, int last, ZoneHandler handler);
  void stopZone(int zone);
  void stopZones();
  // A body child by name; null, with a trace line (once a name), when the artwork lacks one the
  // tool needs.
  std::shared_ptr<platform::DisplayObject> required(const std::string& name);
  std::shared_ptr<platform::DisplayObject> optional(const std::string& name) const;
  void show(const std::string& name, bool visible) const;
  static void fade(platform::DisplayObject* object, double delta);
  // The last step of every tool: cursor off, bar dropped, the next tool offered.
  void finish();

 private:
  enum class State { OFFERED, IN_USE, COMPLETE };

  CareScreen& screen_;
  State state_ = State::OFFERED;
  struct ZoneListener {
    std::weak_ptr<platform::DisplayObject> zone;
    platform::Listener listener;
  };
  std::map<int, ZoneListener> zoneListeners_;
  std::set<std::string> missing_;
};

}  // namespace odelia

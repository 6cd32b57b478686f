#pragma once
// Small frame scripts carried by clips of the care artwork. Each runs every time its frame is
// entered and acts on the clip, on its own children or on siblings found by name in its parent;
// a name that is not there is passed over. None registers a listener.
//
// Classes the artwork links to:
//   "FacialBody2" (a care body): frame 4 hides its children "parB", "parL"; frame 5 hides "par1",
//     "hairLeft", "hairLeft1", "hairRight", "hairRight1".
//   "HairPartsAnimation" (inside a care body): frame 9 shows the sibling "parB" and hides "parN1",
//     "parN2"; frame 60 hides "parB"; frame 71 shows "parL"; stops on frame 72.
//   "RemoveLayer3Animation" (inside a care body): frame 15 hides the sibling "remove3"; stops on 83.
//   "RemoveLayer1Animation" (inside a care body): frame 22 hides the sibling "remove1"; loops.
//   "CrashAnimation": frame 24 sends its parent clip to frame 1 and stops it there.
//   "HiddenMarker": hides itself on frame 1.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/movie_clip.h"

namespace odelia {

// Shows and hides children of one clip, its own or its parent's, as frames are entered.
class VisibilityScriptClip : public platform::MovieClip {
 public:
  enum class Whose { OWN, PARENTS };
  struct Change {
    int frame;
    std::string child;
    bool visible;
  };

  VisibilityScriptClip(Whose whose, std::vector<Change> changes, std::optional<int> stopFrame = std::nullopt);
  void construct() override;

  static std::shared_ptr<VisibilityScriptClip> hairPartsAnimation();
  static std::shared_ptr<VisibilityScriptClip> removalAnimation(const std::string& layer, int frame,
                                                                std::optional<int> stopFrame);

 private:
  void apply(const Change& change);

  Whose whose_;
  std::vector<Change> changes_;
  std::optional<int> stopFrame_;
};

// The artwork's own class name for the hair-care body.
class FacialBody2 : public VisibilityScriptClip {
 public:
  FacialBody2();
};

class CrashAnimation : public platform::MovieClip {
 public:
  static constexpr int END_FRAME = 24;
  void construct() override;
};

class HiddenMarker : public platform::MovieClip {
 public:
  void construct() override;
};

}  // namespace odelia

#pragma once
// Small frame scripts carried by animation clips of the care artwork. Each acts, every time its
// frame is entered, on the clip itself or on siblings found by name in the clip's parent; a
// missing sibling is passed over. None registers a listener.
//
//   HairPartsAnimation (class "HairPartsAnimation"): frame 9 shows "parB" and hides "parN1" and
//     "parN2"; frame 60 hides "parB"; frame 71 shows "parL"; frame 72 stops.
//   RemovalAnimation (classes "RemoveLayer3Animation": frame 15 hides "remove3", frame 83 stops;
//     "RemoveLayer1Animation": frame 22 hides "remove1", no stop, so it loops).
//   CrashAnimation (class "CrashAnimation"): frame 24 sends its parent clip to frame 1, stopped.
//   HiddenMarker (class "HiddenMarker"): frame 1 hides itself.

#include <optional>
#include <string>

#include "platform/display/movie_clip.h"

namespace odelia {

class HairPartsAnimation : public platform::MovieClip {
 public:
  void construct() override;
};

class RemovalAnimation : public platform::MovieClip {
 public:
  // Hides the sibling `layer` on `hideFrame`; stops on `stopFrame` when there is one.
  RemovalAnimation(std::string layer, int hideFrame, std::optional<int> stopFrame);
  void construct() override;

 private:
  std::string layer_;
  int hideFrame_;
  std::optional<int> stopFrame_;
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

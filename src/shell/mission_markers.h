#pragma once
// Small clips that show where the journey stands, each applying its rule when its first frame
// is entered: the mission picture shows the frame of the current mission (1 to 5); a mission
// marker, placed with the extra property "mission" set to its mission, shows frame 2 when that
// mission is the current one and frame 1 otherwise.

#include "platform/display/movie_clip.h"

namespace odelia {

class MissionPicture : public platform::MovieClip {
 public:
  void construct() override;
};

class MissionMarker : public platform::MovieClip {
 public:
  static constexpr const char* MISSION = "mission";
  static constexpr int CURRENT_FRAME = 2;
  void construct() override;
};

}  // namespace odelia

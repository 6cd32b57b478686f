#pragma once
// The care body whose hair pieces are tidied away as the hair care goes on: each time the body
// arrives at frame 4 it hides "parB" and "parL"; at frame 5 it hides "par1", "hairLeft",
// "hairLeft1", "hairRight" and "hairRight1" (the pieces the blow tool showed). Missing children
// are passed over.

#include "platform/display/movie_clip.h"

namespace odelia {

class FacialBody2 : public platform::MovieClip {
 public:
  void construct() override;
};

}  // namespace odelia

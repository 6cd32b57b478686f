#pragma once
// A foam bubble of the bubble tool: a plain artwork clip turned by a random whole number of
// degrees when it is made, so the foam never looks stamped.

#include "platform/display/movie_clip.h"

namespace odelia {

class Bubble : public platform::MovieClip {
 public:
  void construct() override;
};

}  // namespace odelia

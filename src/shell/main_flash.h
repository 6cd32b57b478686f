#pragma once
// The root of the desktop build: frame 1 moves on at once, frame 2 holds the preloader, frame 3
// the game clip with the transition clip above it.

#include "shell/base_main.h"

namespace odelia {

class MainFlash : public BaseMain {
 public:
  void construct() override;
};

}  // namespace odelia

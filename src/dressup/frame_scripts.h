#pragma once
// A screen whose buttons change with its frame wires them again after every frame change. A goto
// from code runs the destination frame's script before it returns, so a script on every frame
// does it for every caller, the snapshot service's moves to "PrintFrame" and "EndFrame" included.

#include <functional>

#include "platform/display/movie_clip.h"

namespace odelia {

// Attaches `script` (given the frame number) to every frame of the clip. The clip owns its
// scripts, so the script may refer to the clip itself.
inline void scriptEveryFrame(platform::MovieClip& clip, const std::function<void(int frame)>& script) {
  for (int frame = 1; frame <= clip.totalFrames(); ++frame) clip.addFrameScript(frame, [script, frame] { script(frame); });
}

}  // namespace odelia

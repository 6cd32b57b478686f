#pragma once
// Finds the parts of a frame that differ from the last one, where the target keeps its pixels
// between frames: the frame is cut into tiles, each tile keeps a key of the quads that reach
// into it (what each shows, where, how faded, how clipped, in order), and the tiles whose key
// changed are gathered into a few rectangles. Platform-internal.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::render {

class DamageGrid {
 public:
  static constexpr int TILE = 32;
  // More rectangles than this are gathered into the one that holds them all.
  static constexpr size_t MOST_RECTS = 8;

  // Starts a frame of width x height pixels. A new size (and the first frame) is new everywhere.
  void begin(int width, int height);
  // What was drawn before is lost (a new target): the next frame is new everywhere.
  void invalidate() { valid_ = false; }
  // A quad that may paint within `reach` (frame pixels), summed up by `key`.
  void add(const SDL_Rect& reach, uint64_t key);
  // The rectangles of the frame whose pixels may differ from the last frame's (none when nothing
  // changed), or nullopt when all of them may.
  std::optional<std::vector<SDL_Rect>> finish();

 private:
  std::vector<SDL_Rect> changedRects() const;

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool valid_ = false;
  std::vector<uint64_t> tiles_, previous_;
};

}  // namespace platform::render

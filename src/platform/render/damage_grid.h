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
  // More rectangles than this are joined, those whose union draws the fewest pixels beyond
  // their own first: each rectangle costs a pass over the frame's quads and a present of its own.
  static constexpr size_t MOST_RECTS = 16;
  // Beyond this many, rectangles first join their neighbours in row order (joining the best pair
  // of all takes time that grows with the cube of their number).
  static constexpr size_t MOST_PAIRED_RECTS = 64;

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
  static void gather(std::vector<SDL_Rect>& rects);

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool valid_ = false;
  std::vector<uint64_t> tiles_, previous_;
};

}  // namespace platform::render

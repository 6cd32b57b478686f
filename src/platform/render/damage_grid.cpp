#include "platform/render/damage_grid.h"

#include <algorithm>

namespace platform::render {

void DamageGrid::begin(int width, int height) {
  if (width != width_ || height != height_) {
    width_ = width, height_ = height;
    columns_ = (std::max(width, 0) + TILE - 1) / TILE;
    rows_ = (std::max(height, 0) + TILE - 1) / TILE;
    valid_ = false;
  }
  tiles_.assign(size_t(columns_) * size_t(rows_), 0);
}

void DamageGrid::add(const SDL_Rect& reach, uint64_t key) {
  const int left = std::max(reach.x, 0), right = std::min(reach.x + reach.w, width_);
  const int top = std::max(reach.y, 0), bottom = std::min(reach.y + reach.h, height_);
  if (left >= right || top >= bottom) return;
  for (int row = top / TILE; row <= (bottom - 1) / TILE; ++row)
    for (int column = left / TILE; column <= (right - 1) / TILE; ++column) {
      uint64_t& tile = tiles_[size_t(row) * size_t(columns_) + size_t(column)];
      tile = (tile ^ key) * 0x100000001B3ull;  // in order: the same quads stacked otherwise differ
    }
}

std::optional<std::vector<SDL_Rect>> DamageGrid::finish() {
  const bool knewLastFrame = valid_ && previous_.size() == tiles_.size();
  std::vector<SDL_Rect> changed = knewLastFrame ? changedRects() : std::vector<SDL_Rect>{};
  previous_.swap(tiles_);
  valid_ = true;
  if (!knewLastFrame) return std::nullopt;
  return changed;
}

std::vector<SDL_Rect> DamageGrid::changedRects() const {
  std::vector<SDL_Rect> rects;
  // Runs of changed tiles along each row, each grown down over the rows below that change alike.
  std::vector<size_t> growing;  // the rects the last row's runs belong to
  for (int row = 0; row < rows_; ++row) {
    std::vector<size_t> open;
    for (int column = 0; column < columns_;) {
      auto changedAt = [&](int c) {
        size_t at = size_t(row) * size_t(columns_) + size_t(c);
        return tiles_[at] != previous_[at];
      };
      if (!changedAt(column)) {
        ++column;
        continue;
      }
      int end = column;
      while (end < columns_ && changedAt(end)) ++end;
      SDL_Rect run{column * TILE, row * TILE, std::min(end * TILE, width_) - column * TILE,
                   std::min((row + 1) * TILE, height_) - row * TILE};
      auto above = std::find_if(growing.begin(), growing.end(),
                                [&](size_t i) { return rects[i].x == run.x && rects[i].w == run.w; });
      if (above != growing.end()) {
        rects[*above].h = run.y + run.h - rects[*above].y;
        open.push_back(*above);
      } else {
        open.push_back(rects.size());
        rects.push_back(run);
      }
      column = end;
    }
    growing.swap(open);
  }
  gather(rects);
  return rects;
}

namespace {

int64_t area(const SDL_Rect& rect) { return int64_t(rect.w) * rect.h; }

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}

// The pixels a union of the two draws beyond their own.
int64_t waste(const SDL_Rect& a, const SDL_Rect& b) { return area(unionOf(a, b)) - area(a) - area(b); }

}  // namespace

void DamageGrid::gather(std::vector<SDL_Rect>& rects) {
  // Many rects (changes strewn all over) first join their neighbours in row order, which is
  // cheap; then the pair whose union wastes least is joined, until few enough are left.
  auto join = [&](size_t into, size_t from) {
    rects[into] = unionOf(rects[into], rects[from]);
    rects.erase(rects.begin() + std::ptrdiff_t(from));
  };
  while (rects.size() > MOST_PAIRED_RECTS) {
    size_t best = 0;
    for (size_t i = 1; i + 1 < rects.size(); ++i)
      if (waste(rects[i], rects[i + 1]) < waste(rects[best], rects[best + 1])) best = i;
    join(best, best + 1);
  }
  while (rects.size() > MOST_RECTS) {
    size_t bestA = 0, bestB = 1;
    int64_t least = waste(rects[0], rects[1]);
    for (size_t a = 0; a < rects.size(); ++a)
      for (size_t b = a + 1; b < rects.size(); ++b)
        if (int64_t wasted = waste(rects[a], rects[b]); wasted < least) least = wasted, bestA = a, bestB = b;
    join(bestA, bestB);
  }
}

}  // namespace platform::render

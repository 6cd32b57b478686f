#include "platform/render/surface_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::render {

namespace {

constexpr int FRACTION_BITS = PixelLoops::FRACTION_BITS;
constexpr double FIXED_ONE = double(int64_t(1) << FRACTION_BITS);

// A run of target pixels [from, to) along a row.
struct PixelRun {
  int from, to;
  bool isEmpty() const { return from >= to; }
  PixelRun cut(const PixelRun& other) const { return {std::max(from, other.from), std::min(to, other.to)}; }
};

// A raster's texels sampled bilinearly along runs of pixels; transparent beyond its edges.
// Positions are in fixed point, half a texel up and left, so that texel centres fall on whole
// positions.
class BilinearSampler {
 public:
  // `columns`: the pixels along a row that may be sampled. Upright, every row samples one texel
  // row at the same texel columns (from `startU` at the first column, by `stepU`): each column's
  // texel and weight are found once, here, and `sample` walks only down.
  BilinearSampler(const PixelLoops& loops, const PixelSpans& source, PixelRun columns, int64_t startU, int64_t stepU,
                  bool upright)
      : loops_(loops), source_(source), width_(source.width()), height_(source.height()), columns_(columns),
        between_(size_t(width_ + 2 + PixelLoops::READ_PAST)), transparent_(size_t(width_)) {
    if (!upright) return;
    const size_t count = size_t(columns.to - columns.from);
    texelAt_.resize(count);
    weightAt_.resize(count);
    int64_t u = startU;
    for (size_t i = 0; i < count; ++i, u += stepU) {
      texelAt_[i] = texelOf(u);
      weightAt_[i] = uint8_t(PixelLoops::weightOf(u));
    }
  }

  // The pixels of `run` (within the columns) into `out`, from (u, v) on by (stepU, stepV) a pixel
  // (upright: the row at `v`).
  void sample(uint32_t* out, PixelRun run, int64_t u, int64_t v, int64_t stepU, int64_t stepV) {
    const int count = run.to - run.from;
    if (texelAt_.empty()) {
      loops_.mixAround(out, source_.row(0), width_, height_, u, v, stepU, stepV, count);
      return;
    }
    // Along one texel row: the two rows round it are mixed once, then each pixel mixes across.
    const int* texels = texelAt_.data() + (run.from - columns_.from);
    const uint8_t* weights = weightAt_.data() + (run.from - columns_.from);
    const auto [first, last] = std::minmax(texels[0], texels[count - 1]);
    loops_.mixAcross(out, rowBetween(v, first, last + 1), texels, weights, count);
  }

 private:
  // The texel left of (or above) a position, kept within a texel of the texture where the walk
  // drifts past it.
  int texelOf(int64_t position) const {
    return int(std::clamp<int64_t>(position >> FRACTION_BITS, -1, width_ - 1));
  }

  const uint32_t* rowOrTransparent(int y) const {
    return y >= 0 && y < height_ ? source_.row(y) : transparent_.data();
  }

  // Texels [from, to] of the row at `v` mixed with the next row down, from texel 0 on; texels -1
  // and `width_` are transparent.
  const uint32_t* rowBetween(int64_t v, int from, int to) {
    const int y = int(v >> FRACTION_BITS);
    const uint32_t down = PixelLoops::weightOf(v);
    const uint32_t* upper = rowOrTransparent(y);
    const uint32_t* lower = rowOrTransparent(y + 1);
    uint32_t* line = between_.data() + 1;
    int x = std::max(from, 0);
    const int end = std::min(to + 1, width_);
    if (down == 0) {  // on a texel row's centres
      std::memcpy(line + x, upper + x, size_t(std::max(end - x, 0)) * 4);
      return line;
    }
    if (x < end) loops_.mixEvenly(line + x, upper + x, lower + x, end - x, down);
    return line;
  }

  const PixelLoops& loops_;
  const PixelSpans& source_;
  int width_, height_;
  PixelRun columns_;
  std::vector<uint32_t> between_;      // a mixed row, with a transparent texel at either end, and room
                                       // for the mixes to read past it
  std::vector<uint32_t> transparent_;  // a row above or below the texture
  std::vector<int> texelAt_;           // upright: each column's texel left of its centre
  std::vector<uint8_t> weightAt_;      // and its weight
};

// The pixels of `limit` whose centres x + 0.5 map to `low` <= start + (x + 0.5) * step < `high`.
PixelRun mappedWithin(double start, double step, double low, double high, const PixelRun& limit) {
  if (std::abs(step) < 1e-12) return start >= low && start < high ? limit : PixelRun{0, 0};
  double first = (low - start) / step - 0.5, last = (high - start) / step - 0.5;
  if (step < 0) std::swap(first, last);
  auto bounded = [&](double x) { return std::clamp(x, double(limit.from) - 1, double(limit.to) + 1); };
  first = bounded(first), last = bounded(last);
  // Rising, x runs from `first` up to before `last`; falling, from after `first` up to `last`.
  const PixelRun run = step > 0 ? PixelRun{int(std::ceil(first)), int(std::ceil(last))}
                                : PixelRun{int(std::floor(first)) + 1, int(std::floor(last)) + 1};
  return run.cut(limit);
}

// The texels along x that rows `v` (a sampled texel row, in texels) draws from hold art within.
std::pair<double, double> artAcross(const PixelSpans& source, double v) {
  const int upper = int(std::floor(v - 0.5));
  int first = source.width(), end = 0;
  for (int y : {upper, upper + 1}) {
    if (y < 0 || y >= source.height()) continue;
    const PixelSpans::Row& span = source.span(y);
    if (span.first < span.end) first = std::min(first, span.first), end = std::max(end, span.end);
  }
  // A texel tints the centres within a texel of its own.
  return {std::max(0.0, first - 0.5), std::min(double(source.width()), end + 0.5)};
}

// Asks for the cache lines of `count` pixels of the next row while this one is drawn: rows lie
// far apart, and the memory's own prefetching does not look ahead to the next.
void fetchAhead(const uint32_t* pixels, int count) {
  constexpr int PIXELS_PER_LINE = 16;
  for (int i = 0; i < count; i += PIXELS_PER_LINE) __builtin_prefetch(pixels + i);
}

int64_t fixed(double texels) { return int64_t(std::llround(texels * FIXED_ONE)); }

}  // namespace

bool SurfaceBlitter::canDrawOn(const SDL_Surface& target) {
  const SDL_PixelFormat& format = *target.format;
  return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000 && format.Gmask == 0x0000FF00 &&
         format.Bmask == 0x000000FF && (format.Amask == 0 || format.Amask == 0xFF000000) && target.pitch % 4 == 0;
}

SurfaceBlitter::SurfaceBlitter(SDL_Surface& target, const PixelLoops& loops)
    : loops_(loops), surface_(&target), pixels_(nullptr), width_(target.w), height_(target.h),
      pitch_(size_t(target.pitch) / 4) {}

SurfaceBlitter::SurfaceBlitter(BitmapData& target, const PixelLoops& loops)
    : loops_(loops), pixels_(target.data()), width_(target.width()), height_(target.height()),
      pitch_(size_t(target.width())) {}

SurfaceBlitter::PixelAccess::PixelAccess(const SurfaceBlitter& blitter)
    : pixels_(blitter.pixels_), pitch_(blitter.pitch_) {
  SDL_Surface* surface = blitter.surface_;
  if (!surface) return;
  if (SDL_MUSTLOCK(surface)) {
    if (SDL_LockSurface(surface) != 0) return;
    locked_ = surface;
  }
  pixels_ = static_cast<uint32_t*>(surface->pixels);
}

SurfaceBlitter::PixelAccess::~PixelAccess() {
  if (locked_) SDL_UnlockSurface(locked_);
}

void SurfaceBlitter::draw(const PixelSpans& source, SDL_Point at, const SDL_Rect& area, uint8_t alpha) const {
  const int left = std::max({area.x, at.x, 0}), right = std::min({area.x + area.w, at.x + source.width(), width_});
  const int top = std::max({area.y, at.y, 0}), bottom = std::min({area.y + area.h, at.y + source.height(), height_});
  if (left >= right || top >= bottom || alpha == 0) return;
  const PixelAccess pixels(*this);
  if (!pixels.row(0)) return;
  // The texels of a row's span that the area shows.
  const auto shown = [&](int y) {
    const PixelSpans::Row& span = source.span(y - at.y);
    return PixelRun{std::max(span.first, left - at.x), std::min(span.end, right - at.x)};
  };
  for (int y = top; y < bottom; ++y) {
    const auto [from, to] = shown(y);
    if (y + 1 < bottom) {
      const PixelRun next = shown(y + 1);
      if (!next.isEmpty()) {
        fetchAhead(source.row(y + 1 - at.y) + next.from, next.to - next.from);
        fetchAhead(pixels.row(y + 1) + at.x + next.from, next.to - next.from);
      }
    }
    if (from >= to) continue;
    const uint32_t* texels = source.row(y - at.y);
    uint32_t* row = pixels.row(y);
    if (alpha != 255) {
      loops_.overFaded(row + at.x + from, texels + from, to - from, alpha);
      continue;
    }
    const PixelSpans::Row& span = source.span(y - at.y);
    const int opaqueFrom = std::clamp(span.opaqueFirst, from, to), opaqueTo = std::clamp(span.opaqueEnd, opaqueFrom, to);
    loops_.over(row + at.x + from, texels + from, opaqueFrom - from);
    std::memcpy(row + at.x + opaqueFrom, texels + opaqueFrom, size_t(opaqueTo - opaqueFrom) * 4);
    loops_.over(row + at.x + opaqueTo, texels + opaqueTo, to - opaqueTo);
  }
}

void SurfaceBlitter::drawMapped(const PixelSpans& source, const Matrix& toTarget, const SDL_Rect& area,
                                uint8_t alpha) const {
  const double det = toTarget.determinant();
  if (alpha == 0 || det == 0 || !std::isfinite(det) || source.width() == 0 || source.height() == 0) return;
  const Rect bounds = toTarget.mapRect({0, 0, double(source.width()), double(source.height())});
  auto within = [](double edge, int low, int high) { return int(std::clamp(edge, double(low), double(high))); };
  const PixelRun columns{within(std::floor(bounds.left()), std::max(area.x, 0), std::min(area.x + area.w, width_)),
                         within(std::ceil(bounds.right()), std::max(area.x, 0), std::min(area.x + area.w, width_))};
  const int top = within(std::floor(bounds.top()), std::max(area.y, 0), std::min(area.y + area.h, height_));
  const int bottom = within(std::ceil(bounds.bottom()), std::max(area.y, 0), std::min(area.y + area.h, height_));
  if (columns.isEmpty() || top >= bottom) return;
  const PixelAccess pixels(*this);
  if (!pixels.row(0)) return;
  const Matrix toTexels = toTarget.inverted();
  // Upright, every row samples along one texel row, from the same texel columns.
  const bool upright = toTexels.b == 0 && toTexels.c == 0;
  const int64_t stepU = fixed(toTexels.a), stepV = fixed(toTexels.b);
  BilinearSampler sampler(loops_, source, columns, fixed(toTexels.tx + (columns.from + 0.5) * toTexels.a - 0.5), stepU,
                          upright);
  std::vector<uint32_t> samples(size_t(columns.to - columns.from));
  // The pixels of row y whose centres fall on the texture's art, and where the row starts on
  // the texture: the texel position of a pixel x's centre is start + (x + 0.5) * (a, b).
  struct MappedRow {
    PixelRun run;
    double startU, startV;
  };
  const auto mappedRow = [&](int y) {
    const double startU = toTexels.c * (y + 0.5) + toTexels.tx, startV = toTexels.d * (y + 0.5) + toTexels.ty;
    const auto [artLeft, artRight] = upright ? artAcross(source, startV) : std::pair{0.0, double(source.width())};
    return MappedRow{mappedWithin(startU, toTexels.a, artLeft, artRight, columns)
                         .cut(mappedWithin(startV, toTexels.b, 0, source.height(), columns)),
                     startU, startV};
  };
  MappedRow next = mappedRow(top);
  for (int y = top; y < bottom; ++y) {
    const auto [run, startU, startV] = next;
    if (y + 1 < bottom) {
      next = mappedRow(y + 1);
      if (!next.run.isEmpty()) fetchAhead(pixels.row(y + 1) + next.run.from, next.run.to - next.run.from);
    }
    if (run.isEmpty()) continue;
    // Sampled half a texel up and left, so that texel centres fall on whole positions.
    const int64_t u = fixed(startU + (run.from + 0.5) * toTexels.a - 0.5);
    const int64_t v = fixed(startV + (run.from + 0.5) * toTexels.b - 0.5);
    const int count = run.to - run.from;
    sampler.sample(samples.data(), run, u, v, stepU, stepV);
    uint32_t* row = pixels.row(y) + run.from;
    if (alpha == 255) loops_.over(row, samples.data(), count);
    else loops_.overFaded(row, samples.data(), count, alpha);
  }
}

}  // namespace platform::render

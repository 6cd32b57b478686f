#include "platform/render/compositor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/display/container.h"
#include "platform/render/compose_path.h"
#include "platform/render/leaf_content.h"
#include "platform/render/raster_image.h"
#include "platform/render/rect_graphic.h"
#include "platform/render/scene_painter.h"
#include "platform/render/surface_blitter.h"
#include "platform/trace.h"

namespace platform {

using namespace render;

namespace {

uint64_t mix(uint64_t seed, uint64_t value) {
  uint64_t x = seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t mix(uint64_t seed, double value) { return mix(seed, std::bit_cast<uint64_t>(value)); }

uint64_t mix(uint64_t seed, const Matrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) seed = mix(seed, v);
  return seed;
}

// Folds what a subtree's picture depends on beyond its content version: the pixels of its
// bitmaps and the placement of its masks.
uint64_t mixDependencies(uint64_t seed, const DisplayObject& object) {
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&object); bitmap && bitmap->bitmapData())
    seed = mix(mix(seed, uint64_t(reinterpret_cast<uintptr_t>(bitmap->bitmapData().get()))),
               bitmap->bitmapData()->version());
  if (const auto& mask = object.mask()) {
    seed = mix(mix(seed, maskToObject(*mask, object)), mask->contentVersion());
    seed = mixDependencies(seed, *mask);
  }
  if (auto* container = object.asContainer())
    for (const DisplayObjectPtr& child : container->children()) seed = mixDependencies(seed, *child);
  return seed;
}

// A group is flattened only when it draws at least this many quads...
constexpr size_t FLAT_FEWEST_QUADS = 3;
// ... and its picture, and all the flattened pictures together, take no more than this many
// times the viewport's pixels.
constexpr double FLAT_MOST_SCREENS = 4;
// Pixels kept round a flattened group's bounds: its rasters' own margin and their rounding.
constexpr int FLAT_MARGIN = 2;

// The outer rectangle holds the inner one, give or take rounding.
bool holds(const Rect& outer, const Rect& inner) {
  constexpr double SLACK = 1e-6;
  return inner.left() >= outer.left() - SLACK && inner.top() >= outer.top() - SLACK &&
         inner.right() <= outer.right() + SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

// A rectangle of fully opaque texels round the centre. From the middle row up and from it down,
// each row narrows the run of opaque texels round the centre to its own run there; the largest
// rectangle of a run up and a run down is taken. Backdrops and curtains filled edge to edge give
// nearly all their texels, even with a soft margin or a part that juts out past an edge.
SDL_Rect opaqueTexels(const BitmapData& picture) {
  const int width = picture.width(), height = picture.height();
  const uint32_t* texels = picture.data();
  auto opaque = [&](int x, int y) { return (texels[size_t(y) * width + x] >> 24) == 0xFF; };
  const int middleX = width / 2, middleY = height / 2;
  if (width == 0 || height == 0 || !opaque(middleX, middleY)) return {};
  // The farthest row each narrowing of the run reaches, walking away from the middle row.
  struct Run {
    int row, left, right;
  };
  auto runsToward = [&](int step) {
    std::vector<Run> runs;
    int left = 0, right = width;
    for (int y = middleY; y >= 0 && y < height && opaque(middleX, y); y += step) {
      int l = middleX, r = middleX + 1;
      while (l > left && opaque(l - 1, y)) --l;
      while (r < right && opaque(r, y)) ++r;
      if (runs.empty() || l != left || r != right) runs.push_back({y, l, r});
      runs.back().row = y;
      left = l;
      right = r;
    }
    return runs;
  };
  const std::vector<Run> up = runsToward(-1), down = runsToward(1);
  SDL_Rect best{};
  for (const Run& top : up)
    for (const Run& bottom : down) {
      int left = std::max(top.left, bottom.left), right = std::min(top.right, bottom.right);
      int rows = bottom.row - top.row + 1;
      if (int64_t(right - left) * rows > int64_t(best.w) * best.h) best = {left, top.row, right - left, rows};
    }
  return best;
}

// Takes `taken` away from the pieces: each piece it cuts gives way to what lies above, below, then
// beside the cut within its rows. False, leaving the pieces as they were, when that would leave
// more than `most` pieces. `left` is working space.
bool takeAway(std::vector<Rect>& pieces, const Rect& taken, size_t most, std::vector<Rect>& left) {
  constexpr double SLACK = 1e-6;
  left.clear();
  for (const Rect& piece : pieces) {
    Rect cut = piece.intersected(taken);
    if (cut.width <= SLACK || cut.height <= SLACK) {
      left.push_back(piece);
      continue;
    }
    const Rect around[4] = {{piece.x, piece.y, piece.width, cut.y - piece.y},
                            {piece.x, cut.bottom(), piece.width, piece.bottom() - cut.bottom()},
                            {piece.x, cut.y, cut.x - piece.x, cut.height},
                            {cut.right(), cut.y, piece.right() - cut.right(), cut.height}};
    for (const Rect& part : around)
      if (part.width > SLACK && part.height > SLACK) left.push_back(part);
  }
  if (left.size() > most) return false;
  pieces.swap(left);
  return true;
}

// The rectangles together hold the area (give or take rounding): what is left of it once each
// is taken away, the largest first, is empty. Gives up, answering no, when the leftover breaks
// into many pieces.
bool heldTogether(const Rect& area, const std::vector<Rect>& rectangles) {
  constexpr size_t MOST_PIECES = 64;
  if (std::any_of(rectangles.begin(), rectangles.end(), [&](const Rect& one) { return holds(one, area); }))
    return true;
  std::vector<Rect> meeting;
  for (const Rect& one : rectangles)
    if (one.intersects(area)) meeting.push_back(one);
  std::sort(meeting.begin(), meeting.end(),
            [](const Rect& a, const Rect& b) { return a.width * a.height > b.width * b.height; });
  std::vector<Rect> left{area}, scratch;
  for (const Rect& taken : meeting) {
    if (!takeAway(left, taken, MOST_PIECES, scratch)) return false;
    if (left.empty()) return true;
  }
  return left.empty();
}

// A raster of the picture's size and placement, with its opaque texels, but no pixels yet.
RasterPtr rasterShowing(const BitmapData& picture, const Matrix& pixelsToLocal, bool smooth) {
  auto raster = std::make_shared<Raster>();
  raster->width = picture.width();
  raster->height = picture.height();
  raster->pixelsToLocal = pixelsToLocal;
  raster->smooth = smooth;
  if (picture.width() > 0 && picture.height() > 0) raster->opaque = opaqueTexels(picture);
  return raster;
}

}  // namespace

Compositor::Compositor(SDL_Renderer* renderer, size_t cacheBytes) : Compositor(renderer, nullptr, cacheBytes) {}

Compositor::Compositor(SDL_Renderer* renderer, SDL_Surface* target, size_t cacheBytes)
    : renderer_(renderer), target_(target), quads_(renderer), classic_(classicComposePath()),
      bakesRotation_(quads_.software()), textures_(renderer), cache_(cacheBytes), cacheBytes_(cacheBytes),
      flattens_(!classic_ && quads_.software()) {}

size_t Compositor::flattenedBytes() const {
  size_t bytes = 0;
  for (const auto& [object, flat] : flats_)
    if (flat.raster) bytes += flat.raster->bytes();
  return bytes;
}

void Compositor::draw(const DisplayObject& root, const Matrix& stageToPixels, std::optional<SDL_Color> background) {
  ++frame_;
  rasterBytesThisDraw_ = 0;
  overBudget_ = false;
  pixelsPerUnit_ = std::sqrt(std::abs(stageToPixels.determinant()));
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  visibleArea_ = {0, 0, double(viewport.w), double(viewport.h)};
  const double screens = double(viewport.w) * double(viewport.h) / CACHE_VIEWPORT_PIXELS;
  cache_.setByteCap(size_t(double(cacheBytes_) * std::clamp(screens, 1.0, CACHE_MOST_SCREENS)));
  clip_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (background && classic_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background->r, background->g, background->b, background->a);
    SDL_RenderClear(renderer_);
    background.reset();
  }
  drawContent(root, stageToPixels, 1);
  makeUnmade();
  flushQuads(background);
  std::erase_if(slots_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
  std::erase_if(flats_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
}

void Compositor::drawChild(const DisplayObject& child, const Matrix& parentToPixels, double parentAlpha) {
  if (!child.visible() || child.isMask()) return;
  double alpha = parentAlpha * child.alpha();
  if (alpha <= 0) return;
  drawContent(child, child.matrix().then(parentToPixels), alpha);
}

void Compositor::drawContent(const DisplayObject& object, const Matrix& toPixels, double alpha) {
  // A mask may move without the group's content changing.
  if (pass_ && object.mask()) pass_->fits = false;
  if (auto clip = uprightMaskRect(object, toPixels))
    drawClipped(*clip, object, toPixels, alpha);
  else if (object.cacheAsBitmap() || object.mask())
    drawSubtree(object, toPixels, alpha);
  else
    drawPlain(object, toPixels, alpha);
}

void Compositor::drawPlain(const DisplayObject& object, const Matrix& toPixels, double alpha) {
  if (auto* container = object.asContainer()) {
    drawGroup(*container, toPixels, alpha);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
    // Its pixels change without a new content version.
    if (pass_) pass_->fits = false;
    drawBitmap(object, bitmap->bitmapData(), bitmap->smoothing(), toPixels, alpha);
  } else if (GraphicPtr graphic = graphicOf(object)) {
    drawGraphic(object, graphic, toPixels, alpha);
  }
}

void Compositor::drawChildren(const DisplayObjectContainer& container, const Matrix& toPixels, double alpha) {
  for (const DisplayObjectPtr& child : container.children()) drawChild(*child, toPixels, alpha);
}

void Compositor::drawGroup(const DisplayObjectContainer& container, const Matrix& toPixels, double alpha) {
  if (!flattens_ || pass_) return drawChildren(container, toPixels, alpha);
  Flat& flat = flatFor(container);
  // Moved by translation only, the group shows the same picture elsewhere.
  const bool still = flat.policy.holds(mix(container.contentVersion(), linearPart(toPixels)));
  if (!still) {
    flat.raster.reset();
    flat.kept.clear();
  }
  // A group faded as a whole is not its quads faded one by one where they overlap.
  const bool whole = alpha == 1;
  // A small group whose content holds while it is scaled or turned as a whole (a pulsing tile) is
  // drawn from one picture of its subtree, which the raster policy stretches into place. Bitmaps
  // whose pixels change count as content: such a picture would be painted anew every draw.
  const bool reshaped = whole && !still &&
                        flat.shaping.holds(mixDependencies(container.contentVersion(), container));
  if (reshaped && flat.shaping.due() && flat.quadsDrawn >= FLAT_FEWEST_QUADS && isSmallOnScreen(container, toPixels)) {
    drawSubtree(container, toPixels, alpha);
    return;
  }
  if (whole && !flat.raster && flat.policy.due() && flat.quadsDrawn >= FLAT_FEWEST_QUADS && flat.allPlain)
    flat.raster = flatten(container, toPixels, flat);
  if (whole && flat.raster) {
    for (const DisplayObject* object : flat.kept)
      if (auto slot = slots_.find(object); slot != slots_.end()) slot->second.lastFrame = frame_;
    drawRaster(*flat.raster, toPixels, alpha);
    return;
  }
  const size_t first = queue_.size();
  drawChildren(container, toPixels, alpha);
  flat.quadsDrawn = queue_.size() - first;
  flat.allPlain = std::all_of(queue_.begin() + std::ptrdiff_t(first), queue_.end(), [this](const QueuedQuad& quad) {
    return quad.raster->texels && quads_.plainCopyAt(quad.toScreen);
  });
}

bool Compositor::isSmallOnScreen(const DisplayObject& object, const Matrix& toPixels) const {
  Rect bounds = toPixels.mapRect(object.localBounds(true));
  return bounds.width * bounds.height <= SMALL_SHARE_OF_SCREEN * visibleArea_.width * visibleArea_.height;
}

RasterPtr Compositor::flatten(const DisplayObjectContainer& container, const Matrix& toPixels, Flat& flat) {
  Rect bounds = toPixels.mapRect(container.localBounds(true));
  double screen = visibleArea_.width * visibleArea_.height;
  double room = FLAT_MOST_SCREENS * screen * 4 - double(flattenedBytes());
  if (!(bounds.width * bounds.height * 4 <= room) || !(std::max(bounds.width, bounds.height) < RasterGeometry::MAX_SIDE)) {
    flat.policy.refuse();
    return nullptr;
  }
  int left = int(std::floor(bounds.left())) - FLAT_MARGIN, top = int(std::floor(bounds.top())) - FLAT_MARGIN;
  SDL_Rect box{left, top, int(std::ceil(bounds.right())) + FLAT_MARGIN - left,
               int(std::ceil(bounds.bottom())) + FLAT_MARGIN - top};
  // Every part of the subtree is queued, on screen or not, as if nothing clipped it: the picture
  // then serves wherever the group moves.
  FlatteningPass pass;
  const size_t first = queue_.size();
  std::optional<SDL_Rect> outerClip = clip_;
  Rect outerArea = visibleArea_;
  clip_.reset();
  visibleArea_ = {double(box.x), double(box.y), double(box.w), double(box.h)};
  pass_ = &pass;
  drawChildren(container, toPixels, 1);
  pass_ = nullptr;
  clip_ = outerClip;
  visibleArea_ = outerArea;
  RasterPtr raster = pass.fits ? composeQueued(first, box) : nullptr;
  queue_.erase(queue_.begin() + std::ptrdiff_t(first), queue_.end());
  if (!raster) {
    flat.policy.refuse();
    return nullptr;
  }
  raster->pixelsToLocal = raster->pixelsToLocal.then(toPixels.inverted());
  flat.kept = std::move(pass.drawn);
  flat.policy.flattened();
  ++flattenings_;
  return raster;
}

RasterPtr Compositor::composeQueued(size_t first, const SDL_Rect& box) {
  if (queue_.size() - first < FLAT_FEWEST_QUADS) return nullptr;
  std::vector<SDL_Point> places;
  for (size_t i = first; i < queue_.size(); ++i) {
    std::optional<SDL_Point> at = quads_.plainCopyAt(queue_[i].toScreen);
    if (!at || !queue_[i].raster->texels) return nullptr;
    places.push_back({at->x - box.x, at->y - box.y});
  }
  if (!charge(size_t(box.w) * size_t(box.h) * 4)) return nullptr;
  BitmapData picture(box.w, box.h);
  SurfaceBlitter blitter(picture);
  for (size_t i = first; i < queue_.size(); ++i) {
    const QueuedQuad& quad = queue_[i];
    SDL_Rect area = quad.clip ? SDL_Rect{quad.clip->x - box.x, quad.clip->y - box.y, quad.clip->w, quad.clip->h}
                              : SDL_Rect{0, 0, box.w, box.h};
    blitter.draw(*quad.raster->texels, places[i - first], area, quad.color.a);
  }
  return keptRaster(std::move(picture), {1, 0, 0, 1, double(box.x), double(box.y)}, true);
}

Compositor::Flat& Compositor::flatFor(const DisplayObjectContainer& container) {
  Flat& flat = flats_[&container];
  std::weak_ptr<const EventDispatcher> owner = container.weak_from_this();
  if (flat.owner.owner_before(owner) || owner.owner_before(flat.owner)) {
    flat = Flat{};
    flat.owner = owner;
  }
  flat.lastFrame = frame_;
  return flat;
}

void Compositor::drawGraphic(const DisplayObject& object, const GraphicPtr& graphic, const Matrix& toPixels,
                             double alpha) {
  Rect bounds = graphic->bounds(true);
  RasterGeometry upright = RasterGeometry::cover(bounds, scaleOf(toPixels));
  if (upright.isEmpty() || !onScreen(upright.pixelsToLocal().then(toPixels), upright.width, upright.height)) return;
  Slot& slot = slotFor(object);
  if (slot.graphic != graphic) {
    slot.graphic = graphic;
    slot.forgetRasters();
  }
  drawFromSlot(slot, object, graphic, toPixels, alpha);
}

void Compositor::drawBitmap(const DisplayObject& object, const BitmapDataPtr& data, bool smooth,
                            const Matrix& toPixels, double alpha) {
  if (!data || data->width() == 0 || data->height() == 0 || !onScreen(toPixels, data->width(), data->height()))
    return;
  Slot& slot = slotFor(object);
  uint64_t signature = mix(data->version(), uint64_t{smooth});
  bool sameSource = !slot.bitmap.owner_before(data) && !data.owner_before(slot.bitmap) && !slot.bitmap.expired();
  if (!sameSource || slot.signature != signature) {
    slot.forgetRasters();
    slot.bitmap = data;
    slot.signature = signature;
  }
  Raster* raster = nullptr;
  if (smooth) {
    auto make = [&](const RasterGeometry& geometry) { return paintedRaster(object, geometry.basis); };
    raster = bakedRasterFor(slot, {0, 0, double(data->width()), double(data->height())}, toPixels, make);
  }
  if (!raster) {
    if (!slot.upright.raster) slot.upright.raster = upload(*data, {}, smooth);
    raster = slot.upright.raster.get();
  }
  drawRaster(*raster, toPixels, alpha);
}

void Compositor::drawSubtree(const DisplayObject& object, const Matrix& toPixels, double alpha) {
  if (RasterGeometry::cover(object.localBounds(true), scaleOf(toPixels)).isEmpty()) return;
  Slot& slot = slotFor(object);
  uint64_t signature = mixDependencies(mix(object.contentVersion(), pixelsPerUnit_), object);
  if (slot.signature != signature) {
    slot.forgetRasters();
    slot.signature = signature;
  }
  drawFromSlot(slot, object, nullptr, toPixels, alpha);
}

void Compositor::drawFromSlot(Slot& slot, const DisplayObject& object, const GraphicPtr& graphic,
                              const Matrix& toPixels, double alpha, bool mayWait) {
  // A group being flattened needs every picture of its subtree in this draw.
  if (mayWait && !pass_ && !slot.upright.raster && !slot.baked.raster) {
    unmade_.push_back({queue_.size(), &slot, &object, graphic, toPixels, alpha, visibleArea_, clip_});
    return;
  }
  Rect bounds = boundsOf(object, graphic);
  RasterMaker make = [&](const RasterGeometry& geometry) {
    return graphic ? graphicRaster(*graphic, geometry) : paintedRaster(object, geometry.basis);
  };
  drawRaster(*rasterFor(slot, bounds, toPixels, make, graphic != nullptr), toPixels, alpha);
}

Rect Compositor::boundsOf(const DisplayObject& object, const GraphicPtr& graphic) const {
  return graphic ? graphic->bounds(true) : object.localBounds(true);
}

void Compositor::makeUnmade() {
  // Within rounding and the transparent margin a raster adds round its art.
  constexpr double RASTER_SLACK = 3;
  rastersWaiting_ = 0;
  std::vector<Rect> opaqueAbove;  // screen pixels painted opaque by the quads above
  size_t scanned = queue_.size();
  for (auto unmade = unmade_.rbegin(); unmade != unmade_.rend(); ++unmade) {
    for (; scanned > unmade->queueIndex; --scanned)
      if (Rect opaque = opaqueOnScreen(queue_[scanned - 1]); !opaque.isEmpty()) opaqueAbove.push_back(opaque);
    Rect reach = reachOnScreen(unmade->toPixels, boundsOf(*unmade->object, unmade->graphic), RASTER_SLACK,
                               unmade->visible);
    if (!classic_ && heldTogether(reach, opaqueAbove) && !fitsThisDraw(*unmade)) {
      ++rastersWaiting_;
      continue;
    }
    const size_t queuedBefore = queue_.size();
    drawUnmade(*unmade);
    if (queue_.size() == queuedBefore) continue;
    // Its quad goes where the object stands in the display list, above the art still to come here.
    std::rotate(queue_.begin() + std::ptrdiff_t(unmade->queueIndex), queue_.end() - 1, queue_.end());
    if (Rect opaque = opaqueOnScreen(queue_[unmade->queueIndex]); !opaque.isEmpty()) opaqueAbove.push_back(opaque);
  }
  unmade_.clear();
}

bool Compositor::fitsThisDraw(const Unmade& unmade) const {
  if (rasterBytesThisDraw_ == 0) return true;
  RasterGeometry upright = RasterGeometry::cover(boundsOf(*unmade.object, unmade.graphic), scaleOf(unmade.toPixels));
  return rasterBytesThisDraw_ + upright.width * size_t(upright.height) * 4 <= COVERED_PIXELS_PER_DRAW * 4;
}

void Compositor::drawUnmade(const Unmade& unmade) {
  std::optional<SDL_Rect> outerClip = clip_;
  Rect outerArea = visibleArea_;
  clip_ = unmade.clip;
  visibleArea_ = unmade.visible;
  drawFromSlot(*unmade.slot, *unmade.object, unmade.graphic, unmade.toPixels, unmade.alpha, false);
  clip_ = outerClip;
  visibleArea_ = outerArea;
}

void Compositor::drawRaster(Raster& raster, const Matrix& toPixels, double alpha) {
  if (raster.isEmpty()) return;
  raster.lastUsed = frame_;
  queue_.push_back({&raster, raster.pixelsToLocal.then(toPixels), textures_.fade(alpha), visibleArea_, clip_});
}

void Compositor::flushQuads(std::optional<SDL_Color> background) {
  quadCounts_ = {};
  const SDL_Rect opaque = skipCovered();
  SDL_Surface* direct = directTarget();
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  changed_ = direct ? findChanges(*direct, viewport, background) : std::nullopt;
  countQuads();
  const SDL_Rect whole{0, 0, viewport.w, viewport.h};
  if (!changed_) {
    if (background) fillAround(whole, opaque, *background);
    drawQueue(direct, viewport, std::nullopt);
  } else {
    for (const SDL_Rect& area : *changed_) {
      if (background) fillAround(area, opaque, *background);
      drawQueue(direct, viewport, area);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  queue_.clear();
}

void Compositor::countQuads() {
  for (const QueuedQuad& quad : queue_) {
    if (quad.covered) continue;
    ++quadCounts_.drawn;
    if (!quads_.opaqueArea(quad.toScreen, quad.color, quad.raster->opaque).isEmpty()) ++quadCounts_.unblended;
    if (changed_ && std::none_of(changed_->begin(), changed_->end(),
                                 [&](const SDL_Rect& area) { return SDL_HasIntersection(&area, &quad.reach); }))
      ++quadCounts_.unchanged;
  }
}

void Compositor::drawQueue(SDL_Surface* direct, const SDL_Rect& viewport, const std::optional<SDL_Rect>& within) {
  std::optional<SDL_Rect> inForce;  // the renderer's clip rectangle
  bool cleared = true;
  std::vector<std::optional<SDL_Rect>> clips;
  for (const QueuedQuad& quad : queue_) {
    if (quad.covered) continue;
    clipsOf(quad, within, clips);
    for (const std::optional<SDL_Rect>& clip : clips) {
      if (cleared || clip.has_value() != inForce.has_value() || (clip && !SDL_RectEquals(&*clip, &*inForce))) {
        inForce = clip;
        cleared = false;
        SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
      }
      drawQueued(quad, direct, viewport, clip);
    }
  }
}

void Compositor::clipsOf(const QueuedQuad& quad, const std::optional<SDL_Rect>& within,
                         std::vector<std::optional<SDL_Rect>>& clips) const {
  clips.clear();
  // The first cut to the second; nullopt stands for no clip at all, an empty rect for nothing.
  auto cut = [](const std::optional<SDL_Rect>& clip, const SDL_Rect& bound) {
    SDL_Rect both{};
    if (!clip) return bound;
    SDL_IntersectRect(&*clip, &bound, &both);
    return both;
  };
  std::optional<SDL_Rect> clip = quad.clip;
  if (within) clip = cut(clip, *within);
  if (quad.shown.empty()) {
    if (!clip || SDL_HasIntersection(&*clip, &quad.reach)) clips.push_back(clip);
    return;
  }
  for (const SDL_Rect& part : quad.shown)
    if (SDL_Rect shown = cut(clip, part); shown.w > 0 && shown.h > 0) clips.push_back(shown);
}

void Compositor::drawQueued(const QueuedQuad& quad, SDL_Surface* direct, const SDL_Rect& viewport,
                            const std::optional<SDL_Rect>& clip) {
  Raster& raster = *quad.raster;
  if (direct && drawDirect(quad, *direct, viewport, clip)) return;
  if (!raster.texture) raster.texture = makeTexture(raster.texels->pixels(), raster.smooth);
  if (!raster.texture) return;  // the factory traced why
  if (!quads_.draw(raster.texture.get(), raster.width, raster.height, quad.toScreen, quad.color, quad.visible,
                   raster.opaque) &&
      !reportedDrawFault_) {
    reportedDrawFault_ = true;
    Trace::write(std::string("render: cannot draw a quad: ") + SDL_GetError());
  }
}

bool Compositor::drawDirect(const QueuedQuad& quad, SDL_Surface& direct, const SDL_Rect& viewport,
                            const std::optional<SDL_Rect>& clip) {
  const Raster& raster = *quad.raster;
  if (!raster.texels) return false;
  std::optional<SDL_Point> at = quads_.plainCopyAt(quad.toScreen);
  // Stretched or turned art is resampled here as smoothly as the renderer would; art kept crisp
  // (sampled nearest) and skewed art stay with the renderer.
  std::optional<Matrix> mapped = at || !raster.smooth ? std::nullopt : quads_.unskewedCopy(quad.toScreen);
  if (!at && !mapped) return false;
  SDL_Rect area = viewport;
  if (clip) {
    SDL_Rect placed{clip->x + viewport.x, clip->y + viewport.y, clip->w, clip->h};
    if (!SDL_IntersectRect(&viewport, &placed, &area)) return true;
  }
  // What the renderer was given before must be on the surface first.
  SDL_RenderFlush(renderer_);
  SurfaceBlitter blitter(direct);
  if (at) blitter.draw(*raster.texels, {at->x + viewport.x, at->y + viewport.y}, area, quad.color.a);
  else blitter.drawMapped(*raster.texels, mapped->then({1, 0, 0, 1, double(viewport.x), double(viewport.y)}), area,
                          quad.color.a);
  return true;
}

std::optional<std::vector<SDL_Rect>> Compositor::findChanges(const SDL_Surface& direct, const SDL_Rect& viewport,
                                                             std::optional<SDL_Color> background) {
  TargetSeen seen{direct.pixels, direct.w, direct.h};
  if (seen != targetSeen_) damage_.invalidate();
  targetSeen_ = seen;
  damage_.begin(viewport.w, viewport.h);
  // Where no quad paints, the background shows.
  const uint64_t backdrop = background ? mix(1, uint64_t(background->r) << 24 | uint64_t(background->g) << 16 |
                                                    uint64_t(background->b) << 8 | background->a)
                                       : 0;
  damage_.add({0, 0, viewport.w, viewport.h}, backdrop);
  for (const QueuedQuad& quad : queue_) {
    if (quad.covered) continue;
    uint64_t key = mix(mix(quad.raster->serial, quads_.placement(quad.toScreen)), uint64_t(quad.color.a));
    if (quad.clip) key = mix(mix(key, uint64_t(uint32_t(quad.clip->x)) << 32 | uint32_t(quad.clip->y)),
                             uint64_t(uint32_t(quad.clip->w)) << 32 | uint32_t(quad.clip->h));
    damage_.add(quad.reach, key);
  }
  return damage_.finish();
}

TexturePtr Compositor::makeTexture(const BitmapData& picture, bool smooth) {
  ++texturesMade_;
  return textures_.make(picture, smooth);
}

SDL_Surface* Compositor::directTarget() const {
  if (classic_ || !quads_.software()) return nullptr;
  SDL_Surface* surface = target_;
  // A window's surface is made anew when the window changes size.
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) surface = SDL_GetWindowSurface(window);
  return surface && SurfaceBlitter::canDrawOn(*surface) ? surface : nullptr;
}

void Compositor::fillAround(const SDL_Rect& area, const SDL_Rect& covered, SDL_Color background) {
  const int areaRight = area.x + area.w, areaBottom = area.y + area.h;
  const int left = std::clamp(covered.x, area.x, areaRight), right = std::clamp(covered.x + covered.w, left, areaRight);
  const int top = std::clamp(covered.y, area.y, areaBottom), bottom = std::clamp(covered.y + covered.h, top, areaBottom);
  const SDL_Rect around[4] = {{area.x, area.y, area.w, top - area.y},
                              {area.x, bottom, area.w, areaBottom - bottom},
                              {area.x, top, left - area.x, bottom - top},
                              {right, top, areaRight - right, bottom - top}};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
  for (const SDL_Rect& part : around)
    if (part.w > 0 && part.h > 0) SDL_RenderFillRect(renderer_, &part);
}

SDL_Rect Compositor::skipCovered() {
  SDL_Rect largest{};
  std::vector<Rect> opaqueAbove;  // screen pixels painted opaque by the quads above
  std::vector<Rect> solidAbove;   // the whole pixels of each
  std::vector<Rect> pieces, scratch;
  for (auto quad = queue_.rbegin(); quad != queue_.rend(); ++quad) {
    const Raster& raster = *quad->raster;
    // Where the quad may paint, a pixel wider all round than its corners for rounding.
    Rect reach = reachOnScreen(quad->toScreen, {0, 0, double(raster.width), double(raster.height)}, 1, quad->visible);
    if (!reach.isEmpty()) {
      int left = int(std::floor(reach.left())), top = int(std::floor(reach.top()));
      quad->reach = {left, top, int(std::ceil(reach.right())) - left, int(std::ceil(reach.bottom())) - top};
    }
    quad->covered = std::any_of(opaqueAbove.begin(), opaqueAbove.end(),
                                [&](const Rect& opaque) { return holds(opaque, reach); });
    if (quad->covered) {
      ++quadCounts_.covered;
      continue;
    }
    if (auto parts = classic_ ? std::nullopt : partsShown(quad->reach, solidAbove, pieces, scratch)) {
      // Opaque art above hides it in part (a backdrop under the hills), or wholly, in pieces.
      quad->covered = parts->empty();
      if (quad->covered) {
        ++quadCounts_.covered;
        continue;
      }
      quad->shown = std::move(*parts);
    }
    Rect opaque = opaqueOnScreen(*quad);
    if (opaque.isEmpty()) continue;
    opaqueAbove.push_back(opaque);
    // The whole pixels it paints.
    int left = int(std::ceil(opaque.left())), top = int(std::ceil(opaque.top()));
    SDL_Rect pixels{left, top, int(std::floor(opaque.right())) - left, int(std::floor(opaque.bottom())) - top};
    if (pixels.w <= 0 || pixels.h <= 0) continue;
    solidAbove.push_back({double(pixels.x), double(pixels.y), double(pixels.w), double(pixels.h)});
    if (double(pixels.w) * pixels.h > double(largest.w) * largest.h) largest = pixels;
  }
  return largest;
}

std::optional<std::vector<SDL_Rect>> Compositor::partsShown(const SDL_Rect& reach, const std::vector<Rect>& solidAbove,
                                                            std::vector<Rect>& pieces, std::vector<Rect>& scratch) {
  const Rect whole{double(reach.x), double(reach.y), double(reach.w), double(reach.h)};
  pieces.assign(1, whole);
  bool cut = false;
  for (const Rect& solid : solidAbove)
    if (solid.intersects(whole) && takeAway(pieces, solid, MOST_SHOWN_PARTS, scratch)) cut = true;
  if (!cut) return std::nullopt;
  std::vector<SDL_Rect> parts;
  for (const Rect& piece : pieces) parts.push_back({int(piece.x), int(piece.y), int(piece.width), int(piece.height)});
  return parts;
}

Rect Compositor::opaqueOnScreen(const QueuedQuad& quad) const {
  return quads_.opaqueArea(quad.toScreen, quad.color, quad.raster->opaque).intersected(quad.visible);
}

Rect Compositor::reachOnScreen(const Matrix& toScreen, const Rect& area, double slack, const Rect& visible) {
  Rect reach = toScreen.mapRect(area);
  return Rect{reach.x - slack, reach.y - slack, reach.width + 2 * slack, reach.height + 2 * slack}.intersected(visible);
}

Raster* Compositor::rasterFor(Slot& slot, const Rect& bounds, const Matrix& toPixels, const RasterMaker& make,
                              bool mayCut) {
  if (Raster* baked = bakedRasterFor(slot, bounds, toPixels, make)) return baked;
  Rect area = mayCut ? areaToRaster(bounds, toPixels) : bounds;
  // A cut raster is redone at once when what shows now reaches beyond it.
  bool stale = mayCut && slot.upright.area != bounds && !holds(slot.upright.area, shownArea(bounds, toPixels));
  Scale scale = scaleOf(toPixels);
  if (stale && !classic_) zoomOutWhole(slot.upright, bounds, area, scale);
  RasterGeometry wanted = RasterGeometry::cover(area, scale);
  RasterForm form = wanted.form();
  // A cut raster keeps about the screen's size whatever the scale: its scale tells when it settles.
  if (area != bounds && !classic_) form.turn = {wanted.basis.a, wanted.basis.b, wanted.basis.c, wanted.basis.d};
  slot.upright.follow(wanted, form, area, make, false, stale);
  return slot.upright.raster.get();
}

Rect Compositor::areaToRaster(const Rect& bounds, const Matrix& toPixels) const {
  RasterGeometry whole = RasterGeometry::cover(bounds, scaleOf(toPixels));
  if (whole.width <= CUT_BEYOND_SCREENS * visibleArea_.width && whole.height <= CUT_BEYOND_SCREENS * visibleArea_.height)
    return bounds;
  double marginX = CUT_MARGIN * visibleArea_.width, marginY = CUT_MARGIN * visibleArea_.height;
  Rect around{visibleArea_.x - marginX, visibleArea_.y - marginY, visibleArea_.width + 2 * marginX,
              visibleArea_.height + 2 * marginY};
  return bounds.intersected(toPixels.inverted().mapRect(around));
}

void Compositor::zoomOutWhole(const Picture& picture, const Rect& bounds, Rect& area, Scale& scale) const {
  double rasterScale = picture.raster ? 1 / scaleOf(picture.raster->pixelsToLocal).x : 0;
  if (!(scale.x < rasterScale)) return;
  // The share of the scale now at which the whole bounds just fill the visible area: where a
  // zoom out to the full screen comes to rest.
  double fit = std::min(visibleArea_.width / (bounds.width * scale.x), visibleArea_.height / (bounds.height * scale.y));
  if (!(fit < 1 && fit >= 1 / MOST_ZOOM_STRETCH)) return;  // small enough already, or too blurred stretched
  area = bounds;
  scale = {scale.x * fit, scale.y * fit};
}

Rect Compositor::shownArea(const Rect& bounds, const Matrix& toPixels) const {
  return bounds.intersected(toPixels.inverted().mapRect(visibleArea_));
}

Raster* Compositor::bakedRasterFor(Slot& slot, const Rect& bounds, const Matrix& toPixels, const RasterMaker& make) {
  if (!bakesRotation_) return nullptr;
  Matrix linear = linearPart(toPixels);
  bool turning = slot.lastLinear && *slot.lastLinear != linear;
  slot.lastLinear = linear;
  if (isUpright(linear)) {
    slot.baked = {};
    return nullptr;
  }
  RasterGeometry wanted = RasterGeometry::cover(bounds, linear);
  // Baked at once when the object holds still with nothing else to show (first seen, or its
  // content just changed): a single picture of it looks right. Otherwise the upright raster
  // is shown until the turn settles.
  slot.baked.follow(wanted, wanted.form(), bounds, make, turning || slot.upright.raster);
  return slot.baked.policy.shows(wanted.form()) ? slot.baked.raster.get() : nullptr;
}

void Compositor::Picture::follow(const RasterGeometry& wanted, const RasterForm& form, const Rect& wantedArea,
                                 const RasterMaker& make, bool canWait, bool stale) {
  if (!policy.shouldRedo(form, canWait) && !stale) return;
  raster = make(wanted);
  area = wantedArea;
  policy.adopt(form);
}

std::optional<Rect> Compositor::uprightMaskRect(const DisplayObject& object, const Matrix& toPixels) const {
  const auto& mask = object.mask();
  if (!mask || object.cacheAsBitmap()) return std::nullopt;
  auto* shape = dynamic_cast<const Shape*>(mask.get());
  auto* rect = shape ? dynamic_cast<const RectGraphic*>(shape->graphic().get()) : nullptr;
  if (!rect) return std::nullopt;
  Matrix maskToPixels = maskToObject(*mask, object).then(toPixels);
  if (!isUpright(maskToPixels)) return std::nullopt;
  return maskToPixels.mapRect(rect->rect());
}

void Compositor::drawClipped(const Rect& pixels, const DisplayObject& object, const Matrix& toPixels, double alpha) {
  int left = int(std::lround(pixels.left())), top = int(std::lround(pixels.top()));
  SDL_Rect wanted{left, top, int(std::lround(pixels.right())) - left, int(std::lround(pixels.bottom())) - top};
  SDL_Rect inForce = wanted;
  if (clip_ && !SDL_IntersectRect(&*clip_, &wanted, &inForce)) return;
  if (inForce.w <= 0 || inForce.h <= 0) return;
  std::optional<SDL_Rect> outer = clip_;
  Rect outerArea = visibleArea_;
  clip_ = inForce;
  visibleArea_ = visibleArea_.intersected({double(inForce.x), double(inForce.y), double(inForce.w), double(inForce.h)});
  drawPlain(object, toPixels, alpha);
  clip_ = outer;
  visibleArea_ = outerArea;
}

bool Compositor::onScreen(const Matrix& pixelsToScreen, int width, int height) const {
  return pixelsToScreen.mapRect({0, 0, double(width), double(height)}).intersects(visibleArea_);
}

Compositor::Slot& Compositor::slotFor(const DisplayObject& object) {
  if (pass_) pass_->drawn.push_back(&object);
  Slot& slot = slots_[&object];
  std::weak_ptr<const EventDispatcher> owner = object.weak_from_this();
  if (slot.owner.owner_before(owner) || owner.owner_before(slot.owner)) {
    slot = Slot{};
    slot.owner = owner;
  }
  slot.lastFrame = frame_;
  return slot;
}

RasterPtr Compositor::graphicRaster(const Graphic& graphic, const RasterGeometry& geometry) {
  // Only pictures of the whole graphic are shared: a part cut to the screen is its object's own.
  RasterGeometry whole = RasterGeometry::cover(graphic.bounds(true), geometry.basis);
  bool shared = whole.left == geometry.left && whole.top == geometry.top && whole.width == geometry.width &&
                whole.height == geometry.height;
  RasterKey key{graphic.cacheKey(), geometry.form()};
  if (RasterPtr found = shared ? cache_.find(key) : nullptr) return found;
  if (!charge(size_t(geometry.width) * size_t(geometry.height) * 4)) return std::make_shared<Raster>();
  RasterPtr raster = uploadUnlessClear(rasterizeGraphic(graphic, geometry));
  raster->lastUsed = frame_;
  if (shared) cache_.insert(std::move(key), raster);
  ++rastersMade_;
  return raster;
}

RasterPtr Compositor::paintedRaster(const DisplayObject& object, const Matrix& basis) {
  RasterImage image = ScenePainter(pixelsPerUnit_).rasterize(object, basis);
  if (!charge(size_t(image.pixels.width()) * size_t(image.pixels.height()) * 4)) return std::make_shared<Raster>();
  ++rastersMade_;
  return uploadUnlessClear(image);
}

RasterPtr Compositor::uploadUnlessClear(const RasterImage& image) {
  const uint32_t* texel = image.pixels.data();
  const uint32_t* end = texel + size_t(image.pixels.width()) * image.pixels.height();
  if (!classic_ && std::all_of(texel, end, [](uint32_t argb) { return argb == 0; })) {
    auto clear = std::make_shared<Raster>();
    clear->pixelsToLocal = image.pixelsToLocal;
    return clear;
  }
  return upload(image.pixels, image.pixelsToLocal, true);
}

bool Compositor::charge(size_t bytes) {
  // What was charged always fits, so the room left never underflows.
  if (!overBudget_ && bytes <= rasterBudget_ - rasterBytesThisDraw_) {
    rasterBytesThisDraw_ += bytes;
    return true;
  }
  overBudget_ = true;
  return false;
}

RasterPtr Compositor::upload(const BitmapData& picture, const Matrix& pixelsToLocal, bool smooth) {
  // On the software path the pixels are kept and the texture waits for a draw that needs it.
  if (!classic_ && quads_.software()) return keptRaster(picture, pixelsToLocal, smooth);
  RasterPtr raster = rasterShowing(picture, pixelsToLocal, smooth);
  raster->serial = ++rasterSerial_;
  if (picture.width() > 0 && picture.height() > 0) raster->texture = makeTexture(picture, smooth);
  return raster;
}

RasterPtr Compositor::keptRaster(BitmapData picture, const Matrix& pixelsToLocal, bool smooth) {
  RasterPtr raster = rasterShowing(picture, pixelsToLocal, smooth);
  raster->serial = ++rasterSerial_;
  if (picture.width() > 0 && picture.height() > 0)
    raster->texels = std::make_unique<const PixelSpans>(std::move(picture));
  return raster;
}

}  // namespace platform

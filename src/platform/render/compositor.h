#pragma once
// Draws the display list through an SDL renderer: every visible leaf becomes a textured quad
// (two triangles, the full affine transform of its corners, alpha in the vertex colour) drawn
// from a raster of its content at its on-screen scale. Objects with glow filters, masks or
// cache-as-bitmap are drawn from one raster of their whole subtree. Rectangular masks that
// stay upright clip directly instead. Art far larger than the screen (zoomed in from afar) is
// rasterised only around the part that shows.
//
// SDL's software renderer resamples turned quads, which softens or stair-steps rotated art. On
// it, a rotated or skewed object that has come to rest is rasterised as it lies on screen and
// drawn by translation only, on whole pixels; while its turn changes it is drawn from its
// upright raster as on every other renderer (see QuadDrawer for how quads reach that renderer).
// Quads are gathered over the whole display list before any is drawn: one entirely under the
// opaque part of a quad above it is not drawn, and opaque texels shown pixel for pixel are
// copied without blending. Art seen for the first time under the opaque part of art above it
// is rasterised a little at a time, so that a screen built behind a curtain is made ready over
// the frames the curtain holds instead of in one.
//
// On the software renderer, quads shown pixel for pixel are copied by the compositor itself
// straight into the target's pixels, and smooth quads stretched, mirrored or turned without skew
// are resampled there (SurfaceBlitter); their rasters keep their pixels and get a texture only
// once a draw needs the renderer. A group whose content holds is drawn from one
// picture composed from its subtree's rasters (FlatteningPolicy), moved by translation only.
// Only the tiles whose quads changed since the last frame are drawn again (DamageGrid).
// ODELIA_COMPOSE=classic keeps the first way: every quad through SDL, each frame whole.
// Platform-internal.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/shape.h"
#include "platform/render/damage_grid.h"
#include "platform/render/flattening_policy.h"
#include "platform/render/quad_drawer.h"
#include "platform/render/raster_cache.h"
#include "platform/render/raster_image.h"
#include "platform/render/raster_scale.h"
#include "platform/render/texture_factory.h"

namespace platform {

class Compositor {
 public:
  static constexpr size_t DEFAULT_CACHE_BYTES = size_t(16) << 20;  // eight 800 x 600 stages: what a screen draws
  // The raster cache holds its bytes for a viewport of this many pixels; a larger viewport holds
  // as many screens' worth (at twice the size, a scrolling race's art would otherwise be evicted
  // before it comes round again), up to this many times the bytes (a 4K screen stays in memory).
  static constexpr double CACHE_VIEWPORT_PIXELS = 800 * 600;
  static constexpr double CACHE_MOST_SCREENS = 4;
  // An upright graphic whose raster would be this many times wider or taller than the visible
  // area is rasterised only around that area (a zoom from afar: most of it lies off screen).
  static constexpr double CUT_BEYOND_SCREENS = 1.5;
  // The margin kept round the visible area in a cut raster, as a share of that area's side: a
  // move or a shrink then shows the same raster for a while before it is redone.
  static constexpr double CUT_MARGIN = 0.25;
  // Zooming out, art whose cut raster no longer holds what shows is rasterised whole at the scale
  // at which it just fills the visible area (where a zoom out to the full screen comes to rest),
  // when that is at most this many times smaller than its scale now: the rest of the zoom
  // stretches that raster instead of cutting a new one time and again.
  static constexpr double MOST_ZOOM_STRETCH = 2;

  // The renderer must outlive the compositor; its name says whether rotation is baked. On SDL's
  // software renderer, plain copies are drawn straight into the pixels it draws on: its window's
  // surface, or `target`, the surface a renderer without a window draws on (none: SDL draws them).
  explicit Compositor(SDL_Renderer* renderer, size_t cacheBytes = DEFAULT_CACHE_BYTES);
  Compositor(SDL_Renderer* renderer, SDL_Surface* target, size_t cacheBytes = DEFAULT_CACHE_BYTES);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Draws over what the renderer holds, once per tick. The root is drawn in its own
  // coordinates (its own transform, alpha and visibility are not applied; its children's are).
  // Coordinates are the renderer's viewport's; the clip rectangle is left unset.
  // With a background, the viewport is first filled with it (replacing what was there), but for
  // the part an opaque quad of the frame paints anyway.
  void draw(const DisplayObject& root, const Matrix& stageToPixels, std::optional<SDL_Color> background = std::nullopt);

  // Bounds the bytes of the rasters one draw makes (none by default). A draw that would go past
  // it makes no further rasters and is marked over budget.
  void setRasterBudget(size_t bytes) { rasterBudget_ = bytes; }
  bool overBudget() const { return overBudget_; }
  size_t rasterBytesLastDraw() const { return rasterBytesThisDraw_; }

  // Art covered by opaque art above it is given its first raster only while the rasters one draw
  // makes stay within this many pixels; the rest waits, still covered, for a later draw. Larger
  // art is made in a draw that has made nothing else.
  static constexpr size_t COVERED_PIXELS_PER_DRAW = 160'000;
  // Covered art left without a raster by the last draw.
  size_t rastersWaiting() const { return rastersWaiting_; }

  // Pictures rasterised so far (graphics and subtrees; uploads of bitmaps do not count).
  uint64_t rastersMade() const { return rastersMade_; }
  // Groups flattened so far: pictures composed from the rasters of a still subtree.
  uint64_t flattenings() const { return flattenings_; }
  // The bytes of the flattened pictures kept.
  size_t flattenedBytes() const;
  // Textures given to the renderer so far (on the software path, only rasters it has to draw).
  uint64_t texturesMade() const { return texturesMade_; }
  const render::RasterCache& cache() const { return cache_; }
  // What the last draw did with its quads.
  struct QuadCounts {
    int drawn = 0;
    int unblended = 0;  // drawn with their opaque texels copied without blending
    int covered = 0;    // not drawn: wholly under the opaque part of a quad above
    int unchanged = 0;  // not drawn again: where it paints, nothing changed since the last frame
  };
  const QuadCounts& quadsLastDraw() const { return quadCounts_; }
  // Where drawing straight into a target that keeps its pixels, the viewport rectangles the last
  // draw changed (none when nothing changed); nullopt when it drew the whole frame.
  const std::optional<std::vector<SDL_Rect>>& changedLastDraw() const { return changed_; }
  bool premultipliedTextures() const { return textures_.premultiplied(); }
  // Settled rotations are baked into rasters (the renderer does not draw turned quads crisply).
  bool bakesRotation() const { return bakesRotation_; }

 private:
  // Makes a raster of an object's content in a geometry.
  using RasterMaker = std::function<render::RasterPtr(const render::RasterGeometry&)>;
  // A raster and the policy that decides when it is redone.
  struct Picture {
    render::RasterPtr raster;
    render::RasterScalePolicy policy;
    Rect area;  // the part of the object the raster shows, in its units
    // Called once per drawn tick: redoes the raster in the wanted geometry when the policy says
    // so for the wanted form, or at once when `stale` (the raster lacks part of what shows).
    void follow(const render::RasterGeometry& wanted, const render::RasterForm& form, const Rect& wantedArea,
                const RasterMaker& make, bool canWait = false, bool stale = false);
  };
  // What the compositor remembers of an object it drew on the last frame.
  struct Slot {
    std::weak_ptr<const EventDispatcher> owner;
    uint64_t lastFrame = 0;
    Picture upright;                      // turned and stretched into place by the renderer
    Picture baked;                        // made in the object's settled on-screen orientation
    GraphicPtr graphic;                   // leaves: the graphic the rasters show
    uint64_t signature = 0;               // subtrees and bitmaps: the content the rasters show
    std::weak_ptr<const BitmapData> bitmap;
    std::optional<Matrix> lastLinear;     // where rotation is baked: the last tick's on-screen linear part
    void forgetRasters() {
      upright = {};
      baked = {};
    }
  };

  // A group drawn from one picture of its subtree, kept while the group's content holds.
  struct Flat {
    std::weak_ptr<const EventDispatcher> owner;
    uint64_t lastFrame = 0;
    render::FlatteningPolicy policy;
    // When its content (not its transform) has held long enough to draw it as one picture while
    // it is scaled or turned.
    render::FlatteningPolicy shaping;
    render::RasterPtr raster;
    std::vector<const DisplayObject*> kept;  // the subtree's objects, whose rasters stay for when it changes
    // What the group's last draw quad by quad queued: how many quads, and whether all were plain copies.
    size_t quadsDrawn = 0;
    bool allPlain = false;
  };
  // What a flattening pass over a subtree saw.
  struct FlatteningPass {
    std::vector<const DisplayObject*> drawn;
    bool fits = true;  // nothing in it depends on more than the group's content version
  };

  void drawChild(const DisplayObject& child, const Matrix& parentToPixels, double parentAlpha);
  void drawChildren(const DisplayObjectContainer& container, const Matrix& toPixels, double alpha);
  // A group scaled or turned as a whole is drawn as one picture only while it covers at most this
  // share of the screen: rasterising larger ones (a screen zooming in) costs more than it saves.
  static constexpr double SMALL_SHARE_OF_SCREEN = 0.125;
  bool isSmallOnScreen(const DisplayObject& object, const Matrix& toPixels) const;
  // Draws a group from its flattened picture (flattening it first when due), as one picture of its
  // subtree while it is scaled or turned, or quad by quad.
  void drawGroup(const DisplayObjectContainer& container, const Matrix& toPixels, double alpha);
  // Composes a picture of the whole subtree, on screen or not, from its rasters; null when some
  // quad of it is no plain copy, or it is too large or too small to gain.
  render::RasterPtr flatten(const DisplayObjectContainer& container, const Matrix& toPixels, Flat& flat);
  render::RasterPtr composeQueued(size_t first, const SDL_Rect& box);
  Flat& flatFor(const DisplayObjectContainer& container);
  void drawContent(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawPlain(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawGraphic(const DisplayObject& object, const GraphicPtr& graphic, const Matrix& toPixels, double alpha);
  void drawBitmap(const DisplayObject& object, const BitmapDataPtr& data, bool smooth, const Matrix& toPixels,
                  double alpha);
  void drawSubtree(const DisplayObject& object, const Matrix& toPixels, double alpha);
  // Queues the raster's quad; flushQuads draws the queue, leaving out what is covered.
  void drawRaster(render::Raster& raster, const Matrix& toPixels, double alpha);
  void flushQuads(std::optional<SDL_Color> background);
  // Fills `area` but for `covered` (viewport pixels).
  void fillAround(const SDL_Rect& area, const SDL_Rect& covered, SDL_Color background);
  struct QueuedQuad;
  void countQuads();
  // Draws the queued quads that reach into `within` (all of them without), cut to it.
  void drawQueue(SDL_Surface* direct, const SDL_Rect& viewport, const std::optional<SDL_Rect>& within);
  // Draws a quad cut to `clip`: straight into `direct` when there is one and the quad has no skew
  // (see drawDirect), anything else through the renderer.
  void drawQueued(const QueuedQuad& quad, SDL_Surface* direct, const SDL_Rect& viewport,
                  const std::optional<SDL_Rect>& clip);
  // False when the quad is left to the renderer.
  bool drawDirect(const QueuedQuad& quad, SDL_Surface& direct, const SDL_Rect& viewport,
                  const std::optional<SDL_Rect>& clip);
  // The parts of the frame that changed since the last one drawn into `direct`.
  std::optional<std::vector<SDL_Rect>> findChanges(const SDL_Surface& direct, const SDL_Rect& viewport,
                                                   std::optional<SDL_Color> background);
  // The surface plain copies are drawn into this frame, or null when the renderer draws them.
  SDL_Surface* directTarget() const;
  render::TexturePtr makeTexture(const BitmapData& picture, bool smooth);
  // Marks the quads under the opaque part of a quad above, and the parts of the others that
  // show; returns the largest opaque part.
  SDL_Rect skipCovered();
  // A quad is drawn in at most this many parts: what opaque art above leaves of it.
  static constexpr size_t MOST_SHOWN_PARTS = 6;
  // What is left of `reach` once the whole opaque pixels of the quads above are taken away:
  // nullopt when nothing is taken, no parts when nothing is left. `pieces` and `scratch` are
  // working space.
  static std::optional<std::vector<SDL_Rect>> partsShown(const SDL_Rect& reach, const std::vector<Rect>& solidAbove,
                                                         std::vector<Rect>& pieces, std::vector<Rect>& scratch);
  // The clips a queued quad is drawn through within `within` (nullopt: the whole viewport): its
  // own clip cut to `within` and to each part of it that shows; nullopt in the list stands for no
  // clip at all. None when nothing of it shows there.
  void clipsOf(const QueuedQuad& quad, const std::optional<SDL_Rect>& within,
               std::vector<std::optional<SDL_Rect>>& clips) const;
  // Art with no raster yet, waiting for the end of the draw to learn whether it is covered.
  struct Unmade {
    size_t queueIndex;  // where its quad goes in the queue
    Slot* slot;
    const DisplayObject* object;
    GraphicPtr graphic;  // null: the object's subtree is drawn as one picture
    Matrix toPixels;
    double alpha;
    Rect visible;
    std::optional<SDL_Rect> clip;
  };
  // Draws from the slot's raster; with `mayWait`, leaves the object for makeUnmade when the slot
  // has none yet.
  void drawFromSlot(Slot& slot, const DisplayObject& object, const GraphicPtr& graphic, const Matrix& toPixels,
                    double alpha, bool mayWait = true);
  // Rasterises the art left without a raster and puts its quads in their places, but for
  // covered art beyond the draw's share.
  void makeUnmade();
  void drawUnmade(const Unmade& unmade);
  // Rasterising the art (at about its upright size) keeps this draw within its share.
  bool fitsThisDraw(const Unmade& unmade) const;
  Rect boundsOf(const DisplayObject& object, const GraphicPtr& graphic) const;
  // The screen pixels a quad paints opaque, and those it may paint at all.
  Rect opaqueOnScreen(const QueuedQuad& quad) const;
  // `area` is in the units `toScreen` maps from; `slack` widens it all round, in screen pixels.
  static Rect reachOnScreen(const Matrix& toScreen, const Rect& area, double slack, const Rect& visible);
  // The raster to draw an object from this tick, made or redone when due. With `mayCut`, an
  // upright raster of an object far larger than the screen shows only the part that can show.
  render::Raster* rasterFor(Slot& slot, const Rect& bounds, const Matrix& toPixels, const RasterMaker& make,
                            bool mayCut = false);
  // The part of an object's bounds an upright raster covers: all of them, or for an object far
  // larger than the visible area, what lies in that area widened by a margin all round.
  Rect areaToRaster(const Rect& bounds, const Matrix& toPixels) const;
  // Zooming out of a cut raster: the whole bounds and the scale to rasterise them at instead of
  // `area` at `scale`, when the zoom may stretch that picture (see MOST_ZOOM_STRETCH).
  void zoomOutWhole(const Picture& picture, const Rect& bounds, Rect& area, render::Scale& scale) const;
  // The part of an object's bounds that lies in the visible area, in its units.
  Rect shownArea(const Rect& bounds, const Matrix& toPixels) const;
  // Where rotation is baked and the object is turned: its baked raster once it shows the object's
  // on-screen orientation; null while that changes (and for upright objects).
  render::Raster* bakedRasterFor(Slot& slot, const Rect& bounds, const Matrix& toPixels, const RasterMaker& make);
  // The pixel rectangle of an upright rectangular mask, when the object has one.
  std::optional<Rect> uprightMaskRect(const DisplayObject& object, const Matrix& toPixels) const;
  void drawClipped(const Rect& pixels, const DisplayObject& object, const Matrix& toPixels, double alpha);
  bool onScreen(const Matrix& pixelsToScreen, int width, int height) const;

  Slot& slotFor(const DisplayObject& object);
  render::RasterPtr graphicRaster(const Graphic& graphic, const render::RasterGeometry& geometry);
  render::RasterPtr paintedRaster(const DisplayObject& object, const Matrix& basis);
  // A picture with nothing painted in it (art whose painted part lies beyond the screen, a zoom's
  // frame seen through its middle) has no texture to upload or draw.
  render::RasterPtr uploadUnlessClear(const render::RasterImage& image);
  render::RasterPtr upload(const BitmapData& picture, const Matrix& pixelsToLocal, bool smooth);
  // A raster that keeps its pixels (the software path), its texture made when a draw needs it.
  render::RasterPtr keptRaster(BitmapData picture, const Matrix& pixelsToLocal, bool smooth);
  uint64_t subtreeSignature(const DisplayObject& object) const;
  // Counts a raster against the budget; false when it does not fit.
  bool charge(size_t bytes);

  // A quad waiting to be drawn. The raster stays alive until the queue is flushed: the slots and
  // the cache that hold it only let go after that.
  struct QueuedQuad {
    render::Raster* raster;  // its texture is made here when a draw needs it
    Matrix toScreen;
    SDL_Color color;
    Rect visible;
    std::optional<SDL_Rect> clip;
    bool covered = false;
    SDL_Rect reach{};  // the whole pixels it may paint, once the queue is flushed
    std::vector<SDL_Rect> shown{};  // the parts of `reach` that opaque art above leaves (none: all of it)
  };

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  render::QuadDrawer quads_;
  // Composing the first way (ODELIA_COMPOSE=classic, for benchmarks): every quad through the
  // renderer, each frame whole, every first raster made at once, cut rasters redone when their
  // size settles.
  bool classic_;
  std::vector<QueuedQuad> queue_;
  QuadCounts quadCounts_;
  bool bakesRotation_;
  render::TextureFactory textures_;
  render::RasterCache cache_;
  size_t cacheBytes_;  // for a viewport of CACHE_VIEWPORT_PIXELS
  std::unordered_map<const DisplayObject*, Slot> slots_;
  std::unordered_map<const DisplayObject*, Flat> flats_;
  bool flattens_;
  FlatteningPass* pass_ = nullptr;  // the flattening pass under way
  uint64_t flattenings_ = 0;
  uint64_t rasterSerial_ = 0;
  render::DamageGrid damage_;
  // The target the damage grid knows the pixels of.
  struct TargetSeen {
    const void* pixels = nullptr;
    int width = 0, height = 0;
    friend bool operator==(const TargetSeen&, const TargetSeen&) = default;
  } targetSeen_;
  std::optional<std::vector<SDL_Rect>> changed_;
  uint64_t frame_ = 0;
  double pixelsPerUnit_ = 1;
  Rect visibleArea_;  // the viewport, cut by the clip in force
  std::optional<SDL_Rect> clip_;
  uint64_t rastersMade_ = 0;
  uint64_t texturesMade_ = 0;
  bool reportedDrawFault_ = false;
  size_t rasterBudget_ = SIZE_MAX;
  size_t rasterBytesThisDraw_ = 0;
  bool overBudget_ = false;
  std::vector<Unmade> unmade_;
  size_t rastersWaiting_ = 0;
};

}  // namespace platform

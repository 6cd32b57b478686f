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
// copied without blending. Platform-internal.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/shape.h"
#include "platform/render/quad_drawer.h"
#include "platform/render/raster_cache.h"
#include "platform/render/raster_image.h"
#include "platform/render/raster_scale.h"
#include "platform/render/texture_factory.h"

namespace platform {

class Compositor {
 public:
  static constexpr size_t DEFAULT_CACHE_BYTES = size_t(16) << 20;  // eight 800 x 600 stages: what a screen draws
  // An upright graphic whose raster would be this many times wider or taller than the visible
  // area is rasterised only around that area (a zoom from afar: most of it lies off screen).
  static constexpr double CUT_BEYOND_SCREENS = 1.5;
  // The margin kept round the visible area in a cut raster, as a share of that area's side: a
  // move or a shrink then shows the same raster for a while before it is redone.
  static constexpr double CUT_MARGIN = 0.25;

  // The renderer must outlive the compositor; its name says whether rotation is baked.
  explicit Compositor(SDL_Renderer* renderer, size_t cacheBytes = DEFAULT_CACHE_BYTES);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Draws over what the renderer holds, once per tick. The root is drawn in its own
  // coordinates (its own transform, alpha and visibility are not applied; its children's are).
  // Coordinates are the renderer's viewport's; the clip rectangle is left unset.
  void draw(const DisplayObject& root, const Matrix& stageToPixels);

  // Bounds the bytes of the rasters one draw makes (none by default). A draw that would go past
  // it makes no further rasters and is marked over budget.
  void setRasterBudget(size_t bytes) { rasterBudget_ = bytes; }
  bool overBudget() const { return overBudget_; }
  size_t rasterBytesLastDraw() const { return rasterBytesThisDraw_; }

  // Pictures rasterised so far (graphics and subtrees; uploads of bitmaps do not count).
  uint64_t rastersMade() const { return rastersMade_; }
  const render::RasterCache& cache() const { return cache_; }
  // What the last draw did with its quads.
  struct QuadCounts {
    int drawn = 0;
    int unblended = 0;  // drawn with their opaque texels copied without blending
    int covered = 0;    // not drawn: wholly under the opaque part of a quad above
  };
  const QuadCounts& quadsLastDraw() const { return quadCounts_; }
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
    // so, or at once when `stale` (the raster lacks part of what shows).
    void follow(const render::RasterGeometry& wanted, const Rect& wantedArea, const RasterMaker& make,
                bool canWait = false, bool stale = false);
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

  void drawChild(const DisplayObject& child, const Matrix& parentToPixels, double parentAlpha);
  void drawContent(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawPlain(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawGraphic(const DisplayObject& object, const GraphicPtr& graphic, const Matrix& toPixels, double alpha);
  void drawBitmap(const DisplayObject& object, const BitmapDataPtr& data, bool smooth, const Matrix& toPixels,
                  double alpha);
  void drawSubtree(const DisplayObject& object, const Matrix& toPixels, double alpha);
  // Queues the raster's quad; flushQuads draws the queue, leaving out what is covered.
  void drawRaster(render::Raster& raster, const Matrix& toPixels, double alpha);
  void flushQuads();
  struct QueuedQuad;
  void drawQueued(const QueuedQuad& quad);
  void skipCovered();
  // The raster to draw an object from this tick, made or redone when due. With `mayCut`, an
  // upright raster of an object far larger than the screen shows only the part that can show.
  render::Raster* rasterFor(Slot& slot, const Rect& bounds, const Matrix& toPixels, const RasterMaker& make,
                            bool mayCut = false);
  // The part of an object's bounds an upright raster covers: all of them, or for an object far
  // larger than the visible area, what lies in that area widened by a margin all round.
  Rect areaToRaster(const Rect& bounds, const Matrix& toPixels) const;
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
  render::RasterPtr upload(const BitmapData& picture, const Matrix& pixelsToLocal, bool smooth);
  uint64_t subtreeSignature(const DisplayObject& object) const;
  // Counts a raster against the budget; false when it does not fit.
  bool charge(size_t bytes);

  // A quad waiting to be drawn. The raster stays alive until the queue is flushed: the slots and
  // the cache that hold it only let go after that.
  struct QueuedQuad {
    render::Raster* raster;
    Matrix toScreen;
    SDL_Color color;
    Rect visible;
    std::optional<SDL_Rect> clip;
    bool covered = false;
  };

  SDL_Renderer* renderer_;
  render::QuadDrawer quads_;
  std::vector<QueuedQuad> queue_;
  QuadCounts quadCounts_;
  bool bakesRotation_;
  render::TextureFactory textures_;
  render::RasterCache cache_;
  std::unordered_map<const DisplayObject*, Slot> slots_;
  uint64_t frame_ = 0;
  double pixelsPerUnit_ = 1;
  Rect visibleArea_;  // the viewport, cut by the clip in force
  std::optional<SDL_Rect> clip_;
  uint64_t rastersMade_ = 0;
  bool reportedDrawFault_ = false;
  size_t rasterBudget_ = SIZE_MAX;
  size_t rasterBytesThisDraw_ = 0;
  bool overBudget_ = false;
};

}  // namespace platform

#include "platform/render/quad_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::render {

namespace {

constexpr double TOLERANCE = 1e-6;
// The largest on-screen side of a tile given to the software triangle filler. Its texel
// arithmetic (a texel coordinate times eight times the triangle's area in pixels) then stays
// within 32 bits for textures up to 16384 pixels wide.
constexpr double TILE_SPAN = 128;
// More tiles than this are not drawn: only a transform that flattens art to a sliver at a huge
// zoom asks for them.
constexpr double MAX_TILES = 1 << 16;
// Plain copies placed farther off than this are left to the renderer, which cuts them to the
// screen in floating point.
constexpr double FARTHEST_PLAIN_COPY = 1 << 30;

bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

// Shows texels pixel for pixel, upright and unmirrored, on whole pixels.
bool isPlainCopy(const Matrix& m) { return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0; }

// A transform without skew as the renderer's copy takes it: the texture stretched along its
// axes, its x axis reversed when mirrored, then turned clockwise about its centre.
struct CopyForm {
  double scaleX, scaleY;  // screen pixels per texel along the texture's axes
  bool mirrored;
  double degrees;
};

std::optional<CopyForm> copyFormOf(const Matrix& m) {
  double scaleX = std::hypot(m.a, m.b), scaleY = std::hypot(m.c, m.d);
  if (!(scaleX > 0 && scaleY > 0 && std::isfinite(scaleX * scaleY))) return std::nullopt;
  if (std::abs(m.a * m.c + m.b * m.d) > TOLERANCE * scaleX * scaleY) return std::nullopt;  // skewed
  bool mirrored = m.determinant() < 0;
  // Where the texture's x axis points once reversed by the mirror.
  double x = mirrored ? -m.a : m.a, y = mirrored ? -m.b : m.b;
  return CopyForm{scaleX, scaleY, mirrored, std::atan2(y, x) * 180 / std::numbers::pi};
}

// The whole texels of a width x height texture that land in the visible area, and one more
// all round.
SDL_Rect texelsShown(int width, int height, const Matrix& toScreen, const Rect& visible) {
  Rect area = toScreen.inverted().mapRect(visible);
  if (!std::isfinite(area.x + area.y + area.width + area.height)) return {};
  auto within = [](double texel, int size) { return int(std::clamp(texel, 0.0, double(size))); };
  int left = within(std::floor(area.left()) - 1, width), right = within(std::ceil(area.right()) + 1, width);
  int top = within(std::floor(area.top()) - 1, height), bottom = within(std::ceil(area.bottom()) + 1, height);
  return {left, top, right - left, bottom - top};
}

// Where the software triangle filler reads a tile's corner. It takes (int)(uv * size) and drops
// the last texel of each triangle's texel range, so a far edge names the next tile's first
// texel (at the texture's end, uv 1: the texel past the last). Corners sit half a texel in, away
// from float rounding; SDL refuses uv beyond 1. Tiles of less than a texel are read as they fall,
// never past the last texel.
float tileTexel(double u, bool farEdge, bool wholeTexels, int size) {
  if (!wholeTexels) return float(std::min(u, size - 0.5) / size);
  return float(std::min(1.0, ((farEdge ? u + 1 : u) + 0.5) / size));
}

}  // namespace

// A quad that shows its texture pixel for pixel (mirrored or not), put on whole pixels: the
// software renderer then copies the texture instead of resampling it.
Matrix QuadDrawer::onWholePixels(const Matrix& m) {
  if (std::abs(std::abs(m.a) - 1) > TOLERANCE || std::abs(std::abs(m.d) - 1) > TOLERANCE ||
      std::abs(m.b) > TOLERANCE || std::abs(m.c) > TOLERANCE)
    return m;
  return {std::round(m.a), 0, 0, std::round(m.d), std::round(m.tx), std::round(m.ty)};
}

QuadDrawer::QuadDrawer(SDL_Renderer* renderer) : renderer_(renderer), software_(isSoftware(renderer)) {}

bool QuadDrawer::draw(SDL_Texture* texture, int width, int height, const Matrix& toScreen, SDL_Color color,
                      const Rect& visible, const SDL_Rect& opaqueTexels) const {
  if (!software_) return drawTriangles(texture, width, height, toScreen, color);
  Matrix placed = onWholePixels(toScreen);
  if (copyFormOf(placed)) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (opaqueArea(toScreen, color, opaqueTexels).isEmpty()) return copy(texture, width, height, placed, visible);
    return copySplit(texture, texelsShown(width, height, placed, visible), opaqueTexels, placed);
  }
  return drawTiles(texture, width, height, placed, color, visible);
}

Rect QuadDrawer::opaqueArea(const Matrix& toScreen, SDL_Color color, const SDL_Rect& opaqueTexels) const {
  Matrix placed = onWholePixels(toScreen);
  bool unfaded = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  if (!software_ || !unfaded || !isPlainCopy(placed) || opaqueTexels.w <= 0 || opaqueTexels.h <= 0) return {};
  return {opaqueTexels.x + placed.tx, opaqueTexels.y + placed.ty, double(opaqueTexels.w), double(opaqueTexels.h)};
}

std::optional<SDL_Point> QuadDrawer::plainCopyAt(const Matrix& toScreen) const {
  Matrix placed = onWholePixels(toScreen);
  if (!software_ || !isPlainCopy(placed) || !(std::abs(placed.tx) < FARTHEST_PLAIN_COPY) ||
      !(std::abs(placed.ty) < FARTHEST_PLAIN_COPY))
    return std::nullopt;
  return SDL_Point{int(placed.tx), int(placed.ty)};
}

std::optional<Matrix> QuadDrawer::unskewedCopy(const Matrix& toScreen) const {
  Matrix placed = onWholePixels(toScreen);
  if (!software_ || !copyFormOf(placed) || !std::isfinite(placed.tx + placed.ty)) return std::nullopt;
  return placed;
}

bool QuadDrawer::copySplit(SDL_Texture* texture, const SDL_Rect& shown, const SDL_Rect& opaque,
                           const Matrix& toScreen) const {
  if (shown.w <= 0 || shown.h <= 0) return true;
  SDL_Rect inside;
  if (!SDL_IntersectRect(&shown, &opaque, &inside)) return copyPart(texture, shown, toScreen);
  // A copy pixel for pixel treats every pixel alone, so the parts make the same picture as one copy.
  int shownBottom = shown.y + shown.h, insideBottom = inside.y + inside.h;
  int shownRight = shown.x + shown.w, insideRight = inside.x + inside.w;
  const SDL_Rect around[4] = {{shown.x, shown.y, shown.w, inside.y - shown.y},
                              {shown.x, insideBottom, shown.w, shownBottom - insideBottom},
                              {shown.x, inside.y, inside.x - shown.x, inside.h},
                              {insideRight, inside.y, shownRight - insideRight, inside.h}};
  bool drawn = true;
  for (const SDL_Rect& part : around)
    if (part.w > 0 && part.h > 0) drawn = copyPart(texture, part, toScreen) && drawn;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  drawn = copyPart(texture, inside, toScreen) && drawn;
  SDL_SetTextureBlendMode(texture, blend);
  return drawn;
}

bool QuadDrawer::copyPart(SDL_Texture* texture, const SDL_Rect& part, const Matrix& toScreen) const {
  SDL_Rect target{part.x + int(toScreen.tx), part.y + int(toScreen.ty), part.w, part.h};
  return SDL_RenderCopy(renderer_, texture, &part, &target) == 0;
}

bool QuadDrawer::drawTriangles(SDL_Texture* texture, int width, int height, const Matrix& toScreen,
                               SDL_Color color) const {
  const float w = float(width), h = float(height);
  const SDL_FPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const SDL_FPoint texels[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Point p = toScreen.apply({corners[i].x, corners[i].y});
    vertices[i] = {{float(p.x), float(p.y)}, color, texels[i]};
  }
  static constexpr int TRIANGLES[6] = {0, 1, 2, 2, 3, 0};
  return SDL_RenderGeometry(renderer_, texture, vertices, 4, TRIANGLES, 6) == 0;
}

bool QuadDrawer::copy(SDL_Texture* texture, int width, int height, const Matrix& toScreen, const Rect& visible) const {
  CopyForm form = *copyFormOf(toScreen);
  // The renderer stretches (and turns) a copy of the whole source rectangle, as large as its
  // target, so it is given only the texels that show: a raster blown up far past the screen
  // would otherwise take gigabytes.
  SDL_Rect source = texelsShown(width, height, toScreen, visible);
  if (source.w == 0 || source.h == 0) return true;
  if (toScreen.a > 0 && toScreen.d > 0 && std::abs(toScreen.b) < TOLERANCE && std::abs(toScreen.c) < TOLERANCE) {
    Point topLeft = toScreen.apply({double(source.x), double(source.y)});
    Point bottomRight = toScreen.apply({double(source.x + source.w), double(source.y + source.h)});
    SDL_FRect target{float(topLeft.x), float(topLeft.y), float(bottomRight.x) - float(topLeft.x),
                     float(bottomRight.y) - float(topLeft.y)};
    return SDL_RenderCopyF(renderer_, texture, &source, &target) == 0;
  }
  // Turned, the renderer keeps the target rectangle in whole pixels: rounded here, not cut.
  Point centre = toScreen.apply({source.x + source.w / 2.0, source.y + source.h / 2.0});
  // SDL 2.26 puts a mirrored copy turned other than by quarter turns one pixel too far along
  // its turned x axis.
  if (form.mirrored && std::fmod(form.degrees, 90) != 0) {
    double radians = form.degrees * std::numbers::pi / 180;
    centre = {centre.x - std::cos(radians), centre.y - std::sin(radians)};
  }
  double w = std::round(form.scaleX * source.w), h = std::round(form.scaleY * source.h);
  if (w < 1 || h < 1) return true;
  SDL_FRect target{float(std::round(centre.x - w / 2)), float(std::round(centre.y - h / 2)), float(w), float(h)};
  return SDL_RenderCopyExF(renderer_, texture, &source, &target, form.degrees, nullptr,
                           form.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
}

bool QuadDrawer::drawTiles(SDL_Texture* texture, int width, int height, const Matrix& toScreen, SDL_Color color,
                           const Rect& visible) const {
  Rect shown = toScreen.inverted().mapRect(visible).intersected({0, 0, double(width), double(height)});
  double reach = std::max(std::abs(toScreen.a) + std::abs(toScreen.c), std::abs(toScreen.b) + std::abs(toScreen.d));
  if (shown.isEmpty() || !(reach > 0) || !std::isfinite(reach)) return true;
  // Texels per tile side, whole ones unless a single texel spans more than a tile may.
  double step = TILE_SPAN / reach;
  bool wholeTexels = step >= 1;
  if (wholeTexels) step = std::floor(step);
  const double left = std::floor(shown.left() / step) * step, top = std::floor(shown.top() / step) * step;
  if (std::ceil((shown.right() - left) / step) * std::ceil((shown.bottom() - top) / step) > MAX_TILES) return true;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (double v0 = top; v0 < shown.bottom(); v0 += step)
    for (double u0 = left; u0 < shown.right(); u0 += step) {
      double u1 = std::min(u0 + step, double(width)), v1 = std::min(v0 + step, double(height));
      const Point corners[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      int first = int(vertices.size());
      for (const Point& corner : corners) {
        Point p = toScreen.apply(corner);
        SDL_FPoint texel{tileTexel(corner.x, corner.x == u1, wholeTexels, width),
                         tileTexel(corner.y, corner.y == v1, wholeTexels, height)};
        // The filler cuts positions down to whole pixels: half a pixel more makes that a rounding.
        vertices.push_back({{float(p.x + 0.5), float(p.y + 0.5)}, color, texel});
      }
      for (int corner : {0, 1, 2, 2, 3, 0}) indices.push_back(first + corner);
    }
  return SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data(),
                            int(indices.size())) == 0;
}

}  // namespace platform::render

#include "platform/render/offscreen_canvas.h"

#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/graphics.h"
#include "platform/render/handles.h"

namespace platform {

// Destroyed in reverse order: the compositor's textures before the renderer, the renderer
// before its surface.
struct OffscreenCanvas::Parts {
  render::SdlSurfacePtr surface;
  render::RendererPtr renderer;
  std::unique_ptr<Compositor> compositor;
  bool opaque = true;  // the last background was opaque, so is the picture
};

namespace {

constexpr size_t MEGABYTE = size_t(1) << 20;

size_t pictureBytes(int width, int height) { return size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 4; }

std::string budgetText() {
  return "the " + std::to_string(OffscreenCanvas::PICTURE_BUDGET_BYTES / MEGABYTE) + " MB a picture may take";
}

}  // namespace

std::string OffscreenCanvas::budgetFault() { return "drawing it would take more than " + budgetText(); }

std::optional<std::string> OffscreenCanvas::sizeFault(double width, double height) {
  double bytes = std::max(width, 1.0) * std::max(height, 1.0) * 4;
  if (bytes <= double(PICTURE_BUDGET_BYTES)) return std::nullopt;
  std::ostringstream fault;
  fault << std::fixed << std::setprecision(0) << "a picture of " << width << " x " << height << " pixels would take "
        << bytes / MEGABYTE << " MB, more than " << budgetText();
  return fault.str();
}

OffscreenCanvas::OffscreenCanvas(int width, int height) : parts_(std::make_unique<Parts>()) {
  if (std::optional<std::string> fault = sizeFault(width, height)) throw std::runtime_error(*fault);
  parts_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
  if (!parts_->surface) throw std::runtime_error(std::string("offscreen canvas: no surface: ") + SDL_GetError());
  parts_->renderer.reset(SDL_CreateSoftwareRenderer(parts_->surface.get()));
  if (!parts_->renderer) throw std::runtime_error(std::string("offscreen canvas: no renderer: ") + SDL_GetError());
  makeCompositor();
}

void OffscreenCanvas::makeCompositor() {
  parts_->compositor = std::make_unique<Compositor>(parts_->renderer.get(), parts_->surface.get());
  parts_->compositor->setRasterBudget(PICTURE_BUDGET_BYTES - pictureBytes(width(), height()));
}

OffscreenCanvas::~OffscreenCanvas() = default;

int OffscreenCanvas::width() const { return parts_->surface->w; }
int OffscreenCanvas::height() const { return parts_->surface->h; }

bool OffscreenCanvas::render(const DisplayObject& root, const Matrix& stageToPixels, uint32_t background) {
  // The surface holds premultiplied colour: blending straight texels over it with the ordinary
  // mode computes exactly premultiplied "over".
  uint32_t fill = render::premultiply(background);
  parts_->opaque = (background >> 24) == 0xFF;
  parts_->compositor->draw(root, stageToPixels,
                          SDL_Color{Uint8(fill >> 16), Uint8(fill >> 8), Uint8(fill), Uint8(fill >> 24)});
  SDL_RenderPresent(parts_->renderer.get());
  if (!parts_->compositor->overBudget()) return true;
  // Its rasters stand for what it could not make: the next render starts afresh.
  makeCompositor();
  return false;
}

BitmapData OffscreenCanvas::pixels() const {
  SDL_Surface* surface = parts_->surface.get();
  BitmapData picture(surface->w, surface->h);
  SDL_LockSurface(surface);
  const auto* rows = static_cast<const unsigned char*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(picture.data() + size_t(y) * surface->w, rows + size_t(y) * surface->pitch, size_t(surface->w) * 4);
  SDL_UnlockSurface(surface);
  // SDL's blitter rounds alpha down a little when it blends; over an opaque background every
  // pixel is opaque.
  if (parts_->opaque)
    for (size_t i = 0, n = size_t(picture.width()) * picture.height(); i < n; ++i) picture.data()[i] |= 0xFF000000;
  return picture;
}

bool OffscreenCanvas::savePng(const std::string& path) const { return writePngFile(pixels(), path); }

const Compositor& OffscreenCanvas::compositor() const { return *parts_->compositor; }

}  // namespace platform

/*
 * Builds a window, a renderer and a target texture in turn, then draws display trees into the
 * texture and reads the pixels back. A step that fails ends the construction early, so callers
 * must check ready() before compositor() or render().
 */
#pragma once
// An accelerated renderer (OpenGL here, through SDL's offscreen video driver) drawing into a
// texture, for tests of the GPU path.

#include <SDL.h>

#include <memory>

#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/handles.h"
#include "support/leak_check_pause.h"

namespace platform::testing {

using testing_support::LeakCheckPause;

// A hidden window's accelerated renderer drawing into a texture.
class AcceleratedTarget {
 public:
  AcceleratedTarget(int width, int height) : width_(width), height_(height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_.reset(SDL_CreateWindow("accelerated", 0, 0, width, height, SDL_WINDOW_HIDDEN));
    if (!window_) return;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) return;
    target_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (target_) SDL_SetRenderTarget(renderer_.get(), target_.get());
  }
  ~AcceleratedTarget() {
    // Released from the top down: the compositor uses the renderer, the texture belongs to it, and
    // the renderer belongs to the window. SDL's video system goes last.
    compositor_.reset();
    target_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  AcceleratedTarget(const AcceleratedTarget&) = delete;
  AcceleratedTarget& operator=(const AcceleratedTarget&) = delete;

  bool ready() const { return target_ != nullptr; }
  Compositor& compositor() {
    // Made on first use, since a failed construction leaves no renderer to give it.
    if (!compositor_) compositor_ = std::make_unique<Compositor>(renderer_.get());
    return *compositor_;
  }
  BitmapData render(DisplayObject& root, uint32_t background = 0xFFFFFFFF) {
    // The target holds premultiplied colour, so the clear colour must too. The shifts then split
    // 0xAARRGGBB into SDL's red, green, blue, alpha order.
    uint32_t fill = render::premultiply(background);
    SDL_SetRenderDrawColor(renderer_.get(), Uint8(fill >> 16), Uint8(fill >> 8), Uint8(fill), Uint8(fill >> 24));
    SDL_RenderClear(renderer_.get());
    compositor().draw(root, {});
    BitmapData picture(width_, height_);
    // The row length is in bytes, four for each ARGB pixel.
    SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(), width_ * 4);
    return picture;
  }

 private:
  int width_, height_;
  render::WindowPtr window_;
  render::RendererPtr renderer_;
  render::TexturePtr target_;
  std::unique_ptr<Compositor> compositor_;
};

}  // namespace platform::testing

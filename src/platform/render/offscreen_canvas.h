#pragma once
// Drawing without a window: SDL's software renderer on a surface in memory, for headless runs,
// screenshots and tests. The picture is the one a window shows.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/shape.h"

namespace platform {

class Compositor;

class OffscreenCanvas {
 public:
  // Throws std::runtime_error when the surface or renderer cannot be made.
  OffscreenCanvas(int width, int height);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  int width() const;
  int height() const;
  // Fills with the background (0xAARRGGBB, straight alpha), then draws the display list as the
  // compositor does (the root in its own coordinates, mapped to pixels by `stageToPixels`).
  void render(const DisplayObject& root, const Matrix& stageToPixels, uint32_t background = 0xFFFFFFFF);
  // The last picture, premultiplied (opaque when the background was).
  BitmapData pixels() const;
  bool savePng(const std::string& path) const;
  // The compositor behind the canvas (its cache figures, for tests and benchmarks).
  const Compositor& compositor() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform

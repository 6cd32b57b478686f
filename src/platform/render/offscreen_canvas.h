#pragma once
// Drawing without a window: SDL's software renderer on a surface in memory, for headless runs,
// screenshots and tests. The picture is the one a window shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/shape.h"

namespace platform {

class Compositor;

class OffscreenCanvas {
 public:
  // What one picture may take in memory, its own pixels and the rasters drawn into it together.
  static constexpr size_t PICTURE_BUDGET_BYTES = size_t(1) << 30;

  // Throws std::runtime_error when the surface or renderer cannot be made, or when the picture
  // alone would take more than the budget.
  OffscreenCanvas(int width, int height);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  int width() const;
  int height() const;
  // Fills with the background (0xAARRGGBB, straight alpha), then draws the display list as the
  // compositor does (the root in its own coordinates, mapped to pixels by `stageToPixels`).
  // False when drawing would take more than the budget: the picture is then incomplete.
  bool render(const DisplayObject& root, const Matrix& stageToPixels, uint32_t background = 0xFFFFFFFF);
  // The last picture, premultiplied (opaque when the background was).
  BitmapData pixels() const;
  bool savePng(const std::string& path) const;
  // The compositor behind the canvas (its cache figures, for tests and benchmarks).
  const Compositor& compositor() const;
  // What is wrong with a picture of this size, when it would alone take more than the budget.
  static std::optional<std::string> sizeFault(double width, double height);
  // The fault of a render that went past the budget, for messages.
  static std::string budgetFault();

 private:
  void makeCompositor();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform

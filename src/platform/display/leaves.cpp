/*
 * Gives the leaf objects their content, bounds and hit tests. Shapes pass both questions to their
 * graphic, text boxes answer from their fixed box, and bitmaps look at their pixels. Text setters
 * drop the cached graphic and bump the content version, and the next read of the graphic builds it
 * afresh.
 */
#include "platform/display/shape.h"

namespace platform {

void Shape::fillRect(const Rect& rect, uint32_t color, double alpha) {
  setGraphic(makeRectGraphic(rect, color, alpha));
}

Rect Shape::localBounds(bool withStrokes) const { return graphic_ ? graphic_->bounds(withStrokes) : Rect{}; }

bool Shape::hitTestLocal(Point local) const { return graphic_ && graphic_->hitTest(local); }

TextField::TextField() = default;

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  graphic_.reset();
  touchContent();
}

void TextField::setFormat(TextFormat format) {
  if (format == format_) return;
  format_ = std::move(format);
  graphic_.reset();
  touchContent();
}

void TextField::setBox(double width, double height) {
  boxWidth_ = width;
  boxHeight_ = height;
  graphic_.reset();
  touchContent();
}

void TextField::setWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  graphic_.reset();
  touchContent();
}

Rect TextField::localBounds(bool) const { return {0, 0, boxWidth_, boxHeight_}; }

bool TextField::hitTestLocal(Point local) const { return localBounds().contains(local); }

GraphicPtr TextField::graphic() const {
  if (!graphic_) graphic_ = makeTextGraphic(text_, format_, boxWidth_, boxHeight_, wordWrap_);
  return graphic_;
}

// Negative sizes become 0. The product is taken in size_t, so large dimensions do not overflow
// int.
BitmapData::BitmapData(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapDataPtr data) {
  data_ = std::move(data);
  touchContent();
}

Rect Bitmap::localBounds(bool) const {
  return data_ ? Rect{0, 0, double(data_->width()), double(data_->height())} : Rect{};
}

bool Bitmap::hitTestLocal(Point local) const {
  // The bounds test must come first because pixel() checks no range. It leaves out the right and
  // bottom edges, so in a 10-wide bitmap x = 9.9 still reads column 9.
  if (!data_ || !localBounds().contains(local)) return false;
  return (data_->pixel(int(local.x), int(local.y)) >> 24) != 0;
}

}  // namespace platform

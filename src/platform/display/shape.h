#pragma once
// Leaf display objects: vector shapes, text fields and bitmaps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/graphic.h"

namespace platform {

// Vector artwork (an SVG from the library) or rectangles drawn from code.
class Shape : public DisplayObject {
 public:
  Shape() = default;
  explicit Shape(GraphicPtr graphic) : graphic_(std::move(graphic)) {}
  const GraphicPtr& graphic() const { return graphic_; }
  void setGraphic(GraphicPtr graphic) { graphic_ = std::move(graphic); touchContent(); }
  // Replaces the content by a filled rectangle (colour 0xRRGGBB).
  void fillRect(const Rect& rect, uint32_t color, double alpha = 1);
  Rect localBounds(bool withStrokes = true) const override;
  bool hitTestLocal(Point local) const override;
  bool isInteractive() const override { return false; }

 private:
  GraphicPtr graphic_;
};

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font = "Comfortaa";
  double size = 20;
  uint32_t color = 0x7A4A3A;
  TextAlign align = TextAlign::Left;
  bool bold = false;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// A text box of a fixed width and height, set in an embedded font.
class TextField : public DisplayObject {
 public:
  TextField();
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const TextFormat& format() const { return format_; }
  void setFormat(TextFormat format);
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }
  void setBox(double width, double height);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  Rect localBounds(bool withStrokes = true) const override;
  bool hitTestLocal(Point local) const override;
  // The graphic that paints the current text; rebuilt when text, format or box change.
  GraphicPtr graphic() const;

 private:
  std::string text_;
  TextFormat format_;
  double boxWidth_ = 100, boxHeight_ = 30;
  bool wordWrap_ = true;
  mutable GraphicPtr graphic_;
};

// Pixels, premultiplied ARGB, one 32-bit word per pixel (0xAARRGGBB), rows top to bottom.
class BitmapData {
 public:
  BitmapData(int width, int height, uint32_t fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void setPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }
  uint32_t* data() { return pixels_.data(); }
  const uint32_t* data() const { return pixels_.data(); }
  // Changes whenever the pixels are written through data() by code that calls touch().
  uint64_t version() const { return version_; }
  void touch() { ++version_; }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = true);
  const BitmapDataPtr& bitmapData() const { return data_; }
  void setBitmapData(BitmapDataPtr data);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) { smoothing_ = v; touchContent(); }
  Rect localBounds(bool withStrokes = true) const override;
  bool hitTestLocal(Point local) const override;
  bool isInteractive() const override { return false; }

 private:
  BitmapDataPtr data_;
  bool smoothing_;
};

}  // namespace platform

namespace platform {
// Graphics made by the render module, so that the display list needs no drawing library.
GraphicPtr makeRectGraphic(const Rect& rect, uint32_t color, double alpha);
GraphicPtr makeTextGraphic(const std::string& text, const TextFormat& format, double width, double height,
                           bool wordWrap);
}  // namespace platform

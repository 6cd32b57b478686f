// Vector artwork from an SVG document, drawn by librsvg. The graphic's coordinates are the
// document's user units scaled to its size: a viewBox "-20 -20 40 40" with no width and height
// gives bounds (-20, -20, 40, 40), so artwork can put its registration point anywhere.

#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <list>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/context.h"
#include "platform/render/content_key.h"
#include "platform/render/graphics.h"
#include "platform/render/handles.h"
#include "platform/render/paint_context.h"
#include "platform/trace.h"

namespace platform {

namespace {

// Pointer tests find geometry whatever its opacity: an invisible fill is a hit area.
constexpr const char* OPAQUE_STYLE = "* { opacity: 1 !important; fill-opacity: 1 !important; "
                                     "stroke-opacity: 1 !important; }";
// Hit masks are drawn at one pixel per unit, coarser for very large artwork.
constexpr double MAX_HIT_MASK_SIDE = 2048;
// Documents drawn upright first (see SvgGraphic::paint) are drawn at this many times their
// on-screen scale, then filtered down as they are turned into place...
constexpr double UPRIGHT_OVERSAMPLING = 2;
// ...in a picture no larger than this on a side.
constexpr double MAX_UPRIGHT_SIDE = 4096;

uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

render::GObjectPtr<RsvgHandle> parseSvg(const std::string& document, const std::string& sourceName) {
  GError* raw = nullptr;
  render::GObjectPtr<RsvgHandle> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &raw));
  render::GErrorPtr error(raw);
  if (!handle)
    throw std::runtime_error(sourceName + ": SVG does not parse: " + (error ? error->message : "unknown fault"));
  return handle;
}

// The document's box in its own user units scaled to its size.
Rect documentBox(RsvgHandle* handle, const std::string& sourceName) {
  gboolean hasWidth, hasHeight, hasViewBox;
  RsvgLength width, height;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && hasViewBox) {
    w = viewBox.width;
    h = viewBox.height;
  }
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)))
    throw std::runtime_error(sourceName + ": SVG has no drawable size (give it a viewBox or a width and height)");
  if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) return {0, 0, w, h};
  return {viewBox.x * w / viewBox.width, viewBox.y * h / viewBox.height, w, h};
}

// A length in user units: a plain number or one in "px". False for other units and percentages.
bool readPlainLength(std::string_view text, double& value) {
  if (text.ends_with("px")) text.remove_suffix(2);
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool readViewBox(std::string_view text, Rect& box) {
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  double values[4];
  const char* at = spaced.data();
  const char* end = at + spaced.size();
  for (double& value : values) {
    while (at < end && *at == ' ') ++at;
    auto [next, fault] = std::from_chars(at, end, value);
    if (fault != std::errc() || !std::isfinite(value)) return false;
    at = next;
  }
  box = {values[0], values[1], values[2], values[3]};
  return true;
}

// The box that documentBox gives, read from the root element's attributes without librsvg, for
// the forms the artwork uses (a viewBox, plain or "px" sizes); none for anything else, which is
// then left to librsvg.
std::optional<Rect> boxFromAttributes(const std::string& document, const std::string& sourceName) {
  pugi::xml_document parsed;
  if (!parsed.load_buffer(document.data(), document.size(), pugi::parse_minimal)) return std::nullopt;
  pugi::xml_node root = parsed.document_element();
  const pugi::xml_attribute width = root.attribute("width"), height = root.attribute("height");
  const pugi::xml_attribute viewBoxText = root.attribute("viewBox");
  double w = 0, h = 0;
  Rect viewBox;
  if ((width && !readPlainLength(width.value(), w)) || (height && !readPlainLength(height.value(), h)) ||
      (viewBoxText && !readViewBox(viewBoxText.value(), viewBox)))
    return std::nullopt;
  if (!(width && height) && viewBoxText) {
    w = viewBox.width;
    h = viewBox.height;
  }
  if (!(w > 0 && h > 0 && std::isfinite(w * h)))
    throw std::runtime_error(sourceName + ": SVG has no drawable size (give it a viewBox or a width and height)");
  if (!viewBoxText || viewBox.width <= 0 || viewBox.height <= 0) return Rect{0, 0, w, h};
  return Rect{viewBox.x * w / viewBox.width, viewBox.y * h / viewBox.height, w, h};
}

// Whether librsvg draws part of the document through an intermediate surface: element or group
// opacity, masks, filters, clip paths, blend modes. (Fill, stroke, stop and flood opacities are
// not.) A word anywhere in the text counts; a false alarm only costs an upright pass.
bool drawsThroughLayers(const std::string& document) {
  for (const char* word : {"mask", "filter", "clip-path", "mix-blend-mode"})
    if (document.find(word) != std::string::npos) return true;
  for (size_t at = document.find("opacity"); at != std::string::npos; at = document.find("opacity", at + 1))
    if (at == 0 || document[at - 1] != '-') return true;
  return false;
}

// No turn, mirror or skew: librsvg's intermediate surfaces come out right.
bool isUprightScale(const cairo_matrix_t& m) {
  return m.xx > 0 && m.yy > 0 && std::abs(m.yx) <= 1e-9 * m.xx && std::abs(m.xy) <= 1e-9 * m.yy;
}

// Coverage of the painted geometry, sampled at the pixel holding the point.
class HitMask {
 public:
  HitMask(RsvgHandle* handle, const Rect& box) : box_(box) {
    unitsPerPixel_ = std::max(1.0, std::max(box.width, box.height) / MAX_HIT_MASK_SIDE);
    width_ = int(std::ceil(box.width / unitsPerPixel_));
    height_ = int(std::ceil(box.height / unitsPerPixel_));
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_));
    render::CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), 1 / unitsPerPixel_, 1 / unitsPerPixel_);
    cairo_translate(cr.get(), -box.x, -box.y);
    RsvgRectangle viewport{box.x, box.y, box.width, box.height};
    if (handle) rsvg_handle_render_document(handle, cr.get(), &viewport, nullptr);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    coverage_.resize(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y)
      std::copy_n(data + size_t(y) * stride, width_, coverage_.begin() + ptrdiff_t(y) * width_);
  }

  bool covers(Point local) const {
    double px = std::floor((local.x - box_.x) / unitsPerPixel_), py = std::floor((local.y - box_.y) / unitsPerPixel_);
    if (!(px >= 0 && py >= 0 && px < width_ && py < height_)) return false;
    return coverage_[size_t(py) * width_ + size_t(px)] != 0;
  }

 private:
  Rect box_;
  double unitsPerPixel_;
  int width_, height_;
  std::vector<unsigned char> coverage_;
};

// The documents librsvg has parsed, by content, the most recently drawn kept: a shape needs its
// parse only while it is rasterised, and a library of thousands of shapes must not keep them all.
class ParsedDocuments {
 public:
  static constexpr size_t MOST_KEPT = 48;

  // The parse of the content, made with `parse` when it is not kept; valid until the next call.
  template <class Parse>
  RsvgHandle* find(const std::string& key, const Parse& parse) {
    auto kept =
        std::find_if(documents_.begin(), documents_.end(), [&](const auto& entry) { return entry.first == key; });
    if (kept != documents_.end()) {
      documents_.splice(documents_.begin(), documents_, kept);
    } else {
      render::GObjectPtr<RsvgHandle> parsed = parse();
      if (!parsed) return nullptr;
      documents_.emplace_front(key, std::move(parsed));
      if (documents_.size() > MOST_KEPT) documents_.pop_back();
    }
    return documents_.front().second.get();
  }
  size_t size() const { return documents_.size(); }

 private:
  friend class platform::Context;
  ParsedDocuments() = default;
  std::list<std::pair<std::string, render::GObjectPtr<RsvgHandle>>> documents_;  // the most recent first
};

// The document is parsed by librsvg only while it is drawn or first hit: a library of thousands of
// shapes holds their text, and loads as fast as it reads its files.
class SvgGraphic : public Graphic {
 public:
  SvgGraphic(const std::string& document, const std::string& sourceName)
      : document_(document), sourceName_(sourceName), box_(boxOf(document, sourceName)),
        drawsThroughLayers_(drawsThroughLayers(document)),
        key_(render::ContentKey("svg").add(uint64_t{document.size()}).add(fnv1a(document)).str()) {}

  Rect bounds(bool) const override { return box_; }
  std::string cacheKey() const override { return key_; }

  bool hitTest(Point local) const override {
    if (!box_.contains(local)) return false;
    if (!hitMask_) hitMask_.emplace(opaqueHandle().get(), box_);
    return hitMask_->covers(local);
  }

  // librsvg (2.54) sizes the intermediate surface of opacity, masks and filters from the Cairo
  // transform as if it were an upright scale: turned a quarter, half turned or mirrored, that
  // surface has a negative size and the art is not drawn ("InvalidSize"); turned 45 degrees it
  // has no width; turned a little, it is squeezed and clips tall art. Such documents under such
  // transforms are drawn upright into a picture first, which is then turned into place.
  void paint(PaintContext& context) const override {
    cairo_matrix_t toTarget;
    cairo_get_matrix(context.cairo, &toTarget);
    if (drawsThroughLayers_ && !isUprightScale(toTarget))
      paintUprightThenTurn(context.cairo, toTarget);
    else
      render(context.cairo);
  }

 private:
  // The box from the attributes where they say it plainly; else librsvg's, which parses now.
  static Rect boxOf(const std::string& document, const std::string& sourceName) {
    if (std::optional<Rect> plain = boxFromAttributes(document, sourceName)) return *plain;
    return documentBox(parseSvg(document, sourceName).get(), sourceName);
  }

  // The parsed document, kept among the recently drawn; none (traced once) if librsvg refuses it.
  RsvgHandle* handle() const {
    if (refused_) return nullptr;
    return Context::current().service<ParsedDocuments>().find(key_, [this] {
      try {
        return parseSvg(document_, sourceName_);
      } catch (const std::runtime_error& error) {
        refused_ = true;
        Trace::write(std::string("svg: ") + error.what());
        return render::GObjectPtr<RsvgHandle>();
      }
    });
  }

  void render(cairo_t* cr) const {
    RsvgHandle* document = handle();
    if (!document) return;
    RsvgRectangle viewport{box_.x, box_.y, box_.width, box_.height};
    GError* raw = nullptr;
    if (!rsvg_handle_render_document(document, cr, &viewport, &raw)) {
      render::GErrorPtr error(raw);
      Trace::write("svg: cannot draw " + sourceName_ + ": " + (error ? error->message : "unknown fault"));
    }
  }

  // Draws the part of the document that the clip leaves visible upright, at the scale the
  // transform gives each axis, then paints it through the rest of the transform.
  void paintUprightThenTurn(cairo_t* cr, const cairo_matrix_t& toTarget) const {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    Rect shown = box_.intersected({x1, y1, x2 - x1, y2 - y1});
    if (shown.isEmpty()) return;
    double scaleX = std::hypot(toTarget.xx, toTarget.yx) * UPRIGHT_OVERSAMPLING;
    double scaleY = std::hypot(toTarget.xy, toTarget.yy) * UPRIGHT_OVERSAMPLING;
    if (!(scaleX > 0 && scaleY > 0 && std::isfinite(scaleX * scaleY))) return;
    double shrink = std::min(1.0, MAX_UPRIGHT_SIDE / std::max(shown.width * scaleX, shown.height * scaleY));
    scaleX *= shrink, scaleY *= shrink;
    double left = std::floor(shown.left() * scaleX), top = std::floor(shown.top() * scaleY);
    int width = int(std::ceil(shown.right() * scaleX) - left), height = int(std::ceil(shown.bottom() * scaleY) - top);
    render::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
      render::CairoPtr upright(cairo_create(picture.get()));
      cairo_translate(upright.get(), -left, -top);
      cairo_scale(upright.get(), scaleX, scaleY);
      render(upright.get());
    }
    cairo_surface_flush(picture.get());
    cairo_save(cr);
    cairo_scale(cr, 1 / scaleX, 1 / scaleY);
    cairo_translate(cr, left, top);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  // A second handle for pointer tests, with every opacity forced to 1.
  // The document styled to paint every fill opaque; none (traced) if librsvg refuses it, which then
  // has no point the pointer hits, as it has nothing drawn.
  render::GObjectPtr<RsvgHandle> opaqueHandle() const {
    render::GObjectPtr<RsvgHandle> handle;
    try {
      handle = parseSvg(document_, sourceName_);
    } catch (const std::runtime_error& error) {
      Trace::write(std::string("svg: no pointer outline: ") + error.what());
      return handle;
    }
    GError* raw = nullptr;
    if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(OPAQUE_STYLE),
                                    std::char_traits<char>::length(OPAQUE_STYLE), &raw)) {
      render::GErrorPtr error(raw);
      Trace::write("svg: hit style refused for " + sourceName_ + ": " + (error ? error->message : "unknown fault"));
    }
    return handle;
  }

  std::string document_;
  std::string sourceName_;
  mutable bool refused_ = false;
  Rect box_;
  bool drawsThroughLayers_;
  std::string key_;
  mutable std::optional<HitMask> hitMask_;
};

}  // namespace

size_t parsedSvgDocuments() {
  auto* documents = Context::current().find<ParsedDocuments>();
  return documents ? documents->size() : 0;
}

GraphicPtr makeSvgGraphic(const std::string& svgDocument, const std::string& sourceName) {
  return std::make_shared<SvgGraphic>(svgDocument, sourceName);
}

}  // namespace platform

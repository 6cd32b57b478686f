// Text set with Pango in a fixed box: a 2-unit gutter on every side, like the classic text
// field, wrapped at the box width when asked, aligned, clipped to the box.

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/display/shape.h"
#include "platform/render/color.h"
#include "platform/render/content_key.h"
#include "platform/render/font_families.h"
#include "platform/render/handles.h"
#include "platform/render/paint_context.h"

namespace platform {

namespace {

// In the box's own units. It counts twice against the text width, so a box 100 wide leaves 96
// inside, and once as the left and top offset of the text.
constexpr double GUTTER = 2;

// The share of the free width that goes to the left of unwrapped text: with 40 units free, Center
// shifts the text by 20 and Right by 40.
double alignmentFactor(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return 0.5;
    case TextAlign::Right: return 1;
    case TextAlign::Left: break;
  }
  return 0;
}

// Pango aligns each line against the wrap width when one is set, and against the longest line
// otherwise, so this matters for unwrapped text of several lines too.
PangoAlignment pangoAlignment(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return PANGO_ALIGN_CENTER;
    case TextAlign::Right: return PANGO_ALIGN_RIGHT;
    case TextAlign::Left: break;
  }
  return PANGO_ALIGN_LEFT;
}

// A Pango context whose layout does not depend on the raster's scale: no hinted metrics and
// no rounded glyph positions, so a text looks the same at every size it is rasterised at.
render::GObjectPtr<PangoContext> scaleIndependentContext(cairo_t* cr) {
  render::GObjectPtr<PangoContext> context(pango_cairo_create_context(cr));
  render::FontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

class TextGraphic : public Graphic {
 public:
  // Negative sizes become 0. The key reads the stored members, since the parameters have been
  // moved from by then, so key_ must stay declared after them. Whatever changes the drawing has to
  // go into the key, or two different pictures would share one.
  TextGraphic(std::string text, TextFormat format, double width, double height, bool wordWrap)
      : text_(std::move(text)), format_(std::move(format)), width_(std::max(width, 0.0)),
        height_(std::max(height, 0.0)), wordWrap_(wordWrap),
        key_(render::ContentKey("text").add(format_.font).add(format_.size).add(uint64_t{format_.color})
                 .add(uint64_t(format_.align)).add(format_.bold).add(width_).add(height_).add(wordWrap_)
                 .add(text_).str()) {}

  // The whole box, however little of it the text fills; hitTest() relies on this, so empty text
  // can still be hit.
  Rect bounds(bool) const override { return {0, 0, width_, height_}; }
  bool hitTest(Point local) const override { return bounds(true).contains(local); }
  std::string cacheKey() const override { return key_; }

  void paint(PaintContext& context) const override {
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (text_.empty() || !(format_.size > 0)) return;
    cairo_t* cr = context.cairo;
    render::GObjectPtr<PangoContext> pango = scaleIndependentContext(cr);
    render::GObjectPtr<PangoLayout> layout = makeLayout(pango.get());
    double offsetX = GUTTER;
    // Without a wrap width Pango has no box to align in, so the block is shifted here. In a box
    // 100 wide, text 56 wide leaves a slack of 40: Center starts at 2 + 20 = 22, Right at 42. Text
    // 116 wide gives a slack of -20, so Center starts at -8 and the clip cuts both ends.
    if (!wordWrap_) {
      PangoRectangle logical;
      pango_layout_get_extents(layout.get(), nullptr, &logical);
      double slack = innerWidth() - double(logical.width) / PANGO_SCALE;
      offsetX += alignmentFactor(format_.align) * slack;
    }
    // Saving and restoring keeps the clip and the colour from reaching whatever is drawn next on
    // the same cairo context.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width_, height_);
    cairo_clip(cr);
    render::setSourceColor(cr, format_.color, 1);
    cairo_move_to(cr, offsetX, GUTTER);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
  }

 private:
  // Stays at 0 for boxes narrower than both gutters; a negative width would tell Pango not to wrap
  // at all.
  double innerWidth() const { return std::max(width_ - 2 * GUTTER, 0.0); }

  render::GObjectPtr<PangoLayout> makeLayout(PangoContext* pango) const {
    render::GObjectPtr<PangoLayout> layout(pango_layout_new(pango));
    render::FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), render::FontFamilies::instance().resolve(format_.font).c_str());
    // An absolute size is in device units rather than points, so the font map's resolution does
    // not change it.
    pango_font_description_set_absolute_size(font.get(), format_.size * PANGO_SCALE);
    pango_font_description_set_weight(font.get(), format_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text_.c_str(), int(text_.size()));
    pango_layout_set_alignment(layout.get(), pangoAlignment(format_.align));
    if (wordWrap_) {
      pango_layout_set_width(layout.get(), int(innerWidth() * PANGO_SCALE));
      // Breaks between words where it can, and inside a word only when the word is too long for a
      // line.
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    return layout;
  }

  std::string text_;
  TextFormat format_;
  double width_, height_;
  bool wordWrap_;
  std::string key_;
};

}  // namespace

GraphicPtr makeTextGraphic(const std::string& text, const TextFormat& format, double width, double height,
                           bool wordWrap) {
  return std::make_shared<TextGraphic>(text, format, width, height, wordWrap);
}

}  // namespace platform

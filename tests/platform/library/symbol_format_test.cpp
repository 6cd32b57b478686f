// Reading each construct of the library format into symbol definitions.

#include <gtest/gtest.h>

#include "library_files.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/library/symbol_library.h"
#include "platform/render/graphics.h"
#include "platform/render/rect_graphic.h"

namespace platform {
namespace {

// Loads one text that uses the format's symbol kinds and their attributes, then compares each
// resulting definition with what was written. The fixture loads it before each test, and the tests
// pick symbols out by name. The text is out of order on purpose where the loader has to sort:
// labels, stops and keys do not follow their frames. Symbols such as Plain and Empty leave out
// what is optional, to show the defaults. Many expected numbers below come straight from this
// text, so the two must change together.
const char* EVERY_CONSTRUCT = R"(<library>
  <shape name="Dot">
    <svg viewBox="-10 -5 20 10"><circle r="5" fill="#E8739E"/></svg>
  </shape>
  <shape name="Window" rect="-4 2 30 12.5" color="#BFE3F5" alpha="0.5"/>
  <text name="Caption" font="Lobster" size="32.5" color="#7A4A3A" align="center" bold="true"
        width="258" height="30.5" wrap="false">
      Click the
      item shown!
  </text>
  <text name="Plain"/>
  <bitmap name="Photo" file="pictures/photo.png"/>
  <clip name="Button" class="MovieButton" frames="4">
    <label name="over" frame="2"/>
    <label name="normal" frame="1" stop="true"/>
    <stop frame="3"/>
    <stop frame="1"/>
    <layer name="art">
      <key frame="3"><place symbol="Dot" name="dot" scale="0.5"/></key>
      <key frame="1" tween="backOut">
        <place symbol="Dot" name="dot" x="12.5" y="-4" scale="2" scaleY="3" rotation="45" alpha="0.25"
               visible="false" mask="window">
          <glow color="#FFFFFF" alpha="0.5" blur="5" blurY="7" strength="10" quality="3" inner="true"
                knockout="true"/>
          <glow/>
          <prop name="link" string="https://example.org/"/>
          <prop name="size" number="2.5"/>
          <prop name="enabled" bool="false"/>
        </place>
        <place symbol="Caption"/>
      </key>
      <key frame="4"/>
    </layer>
    <layer>
      <place symbol="Dot" name="window"/>
    </layer>
  </clip>
  <clip name="Empty"/>
</library>)";

class SymbolFormat : public LibraryFiles {
 protected:
  // The picture has to be on disk before loadText, which reads it while loading. every.xml itself
  // is never written: its path serves as the source name and as the place from which
  // pictures/photo.png is found.
  void SetUp() override {
    LibraryFiles::SetUp();
    // Width and height differ, so swapping them would show up in the bitmap test.
    BitmapData picture(3, 2, 0xFF336699);
    ASSERT_TRUE(writePngFile(picture, path("pictures/photo.png")));
    library.loadText(EVERY_CONSTRUCT, path("every.xml"));
  }
  // Throws on an unknown name, so a missing symbol fails the test with its name.
  const SymbolDef& symbol(const std::string& name) {
    const SymbolDef* def = library.find(name);
    if (!def) throw std::runtime_error("no symbol " + name);
    return *def;
  }
  SymbolLibrary library;
};

TEST_F(SymbolFormat, ShapeHoldsItsSvgGraphicInViewBoxUnits) {
  const SymbolDef& dot = symbol("Dot");
  EXPECT_EQ(dot.kind, SymbolKind::Shape);
  EXPECT_EQ(dot.sourceFile, path("every.xml"));
  ASSERT_TRUE(dot.graphic);
  // The circle reaches only from -5 to 5, so a width of 20 shows that the bounds come from the
  // viewBox and not from the drawing.
  EXPECT_EQ(dot.graphic->bounds(false), (Rect{-10, -5, 20, 10}));
  EXPECT_TRUE(dot.graphic->hitTest({0, 0}));
  // Inside the viewBox but outside the circle: (-9, -4) lies nearly 10 from the centre, and the
  // radius is 5.
  EXPECT_FALSE(dot.graphic->hitTest({-9, -4}));
}

TEST_F(SymbolFormat, RectangleShapeIsAPlainRectangle) {
  const SymbolDef& window = symbol("Window");
  EXPECT_EQ(window.kind, SymbolKind::Shape);
  // Yields null for any other kind of graphic, and the ASSERT below then stops the test before
  // rect is used.
  auto* rect = dynamic_cast<const render::RectGraphic*>(window.graphic.get());
  ASSERT_TRUE(rect) << "drawn and clipped as a rectangle, not through SVG";
  EXPECT_EQ(rect->rect(), (Rect{-4, 2, 30, 12.5}));
}

TEST_F(SymbolFormat, TextReadsFormatBoxAndTrimmedLines) {
  const SymbolDef& caption = symbol("Caption");
  EXPECT_EQ(caption.kind, SymbolKind::Text);
  // The indentation and the line breaks at both ends are gone, while the break between the two
  // lines stays.
  EXPECT_EQ(caption.text, "Click the\nitem shown!");
  EXPECT_EQ(caption.textFormat, (TextFormat{"Lobster", 32.5, 0x7A4A3A, TextAlign::Center, true}));
  EXPECT_DOUBLE_EQ(caption.textWidth, 258);
  EXPECT_DOUBLE_EQ(caption.textHeight, 30.5);
  EXPECT_FALSE(caption.wordWrap);

  const SymbolDef& plain = symbol("Plain");
  EXPECT_EQ(plain.text, "");
  // Plain sets no attribute but its name, so its format must equal a default TextFormat; wrapping
  // is on unless turned off.
  EXPECT_EQ(plain.textFormat, TextFormat{});
  EXPECT_TRUE(plain.wordWrap);
}

TEST_F(SymbolFormat, BitmapIsReadBesideTheLibraryFile) {
  const SymbolDef& photo = symbol("Photo");
  EXPECT_EQ(photo.kind, SymbolKind::Bitmap);
  ASSERT_TRUE(photo.bitmap);
  EXPECT_EQ(photo.bitmap->width(), 3);
  EXPECT_EQ(photo.bitmap->height(), 2);
  // The last column and last row of the 3 by 2 picture, since both count from 0.
  EXPECT_EQ(photo.bitmap->pixel(2, 1), 0xFF336699u);
}

TEST_F(SymbolFormat, ClipTimelineHasSortedLabelsStopsAndKeys) {
  const SymbolDef& button = symbol("Button");
  EXPECT_EQ(button.kind, SymbolKind::Clip);
  EXPECT_EQ(button.className, "MovieButton");
  const TimelineDef& timeline = button.timeline;
  EXPECT_EQ(timeline.totalFrames, 4);
  ASSERT_EQ(timeline.labels.size(), 2u);
  // "over" is written first but sits on frame 2, so it comes after "normal" on frame 1.
  EXPECT_EQ(timeline.labels[0].name, "normal");
  EXPECT_EQ(timeline.labels[1].name, "over");
  EXPECT_EQ(timeline.labels[1].frame, 2);
  // Frame 1 is named twice, by the label with stop="true" and by a <stop>, and must appear once.
  // Frame 3 is written before it and is sorted behind.
  EXPECT_EQ(timeline.stopFrames, (std::vector<int>{1, 3}));

  ASSERT_EQ(timeline.layers.size(), 2u);
  const Layer& art = timeline.layers[0];
  EXPECT_EQ(art.name, "art");
  ASSERT_EQ(art.keyframes.size(), 3u);
  // The keys are written in the order 3, 1, 4 and come out as 1, 3, 4.
  EXPECT_EQ(art.keyframes[0].frame, 1);
  EXPECT_EQ(art.keyframes[0].tweenEase, "backOut");
  EXPECT_EQ(art.keyframes[1].frame, 3);
  EXPECT_EQ(art.keyframes[1].tweenEase, "");
  EXPECT_EQ(art.keyframes[2].frame, 4);
  // A key may place nothing; it is kept as an empty keyframe and not dropped.
  EXPECT_TRUE(art.keyframes[2].placements.empty());

  // A layer of bare placements is one keyframe on frame 1, and takes a name from its position.
  const Layer& second = timeline.layers[1];
  EXPECT_EQ(second.name, "layer2");
  ASSERT_EQ(second.keyframes.size(), 1u);
  EXPECT_EQ(second.keyframes[0].frame, 1);
  EXPECT_EQ(second.keyframes[0].placements[0].name, "window");
}

TEST_F(SymbolFormat, PlacementCarriesTransformFiltersMaskAndProperties) {
  // Index 0 is the key on frame 1, which stands second in the text, since the keys have been
  // sorted.
  const std::vector<Placement>& placements = symbol("Button").timeline.layers[0].keyframes[0].placements;
  ASSERT_EQ(placements.size(), 2u);
  const Placement& dot = placements[0];
  EXPECT_EQ(dot.symbol, "Dot");
  EXPECT_EQ(dot.name, "dot");
  EXPECT_DOUBLE_EQ(dot.x, 12.5);
  EXPECT_DOUBLE_EQ(dot.y, -4);
  // scale="2" sets both axes and scaleY="3" then overrides the vertical one. The key on frame 3
  // gives scale="0.5" alone, so there scaleY is 0.5 too.
  EXPECT_DOUBLE_EQ(dot.scaleX, 2);
  EXPECT_DOUBLE_EQ(dot.scaleY, 3);
  EXPECT_DOUBLE_EQ(dot.rotation, 45);
  EXPECT_DOUBLE_EQ(dot.alpha, 0.25);
  EXPECT_FALSE(dot.visible);
  EXPECT_EQ(dot.maskName, "window");
  ASSERT_EQ(dot.filters.size(), 2u);
  // blur="5" stands for both directions in the same way, with blurY="7" replacing the second.
  EXPECT_EQ(dot.filters[0], (GlowFilter{0xFFFFFF, 0.5, 5, 7, 10, 3, true, true}));
  // A bare <glow/> still counts as a filter, with each value at its default.
  EXPECT_EQ(dot.filters[1], GlowFilter{});
  EXPECT_EQ(dot.properties.at("link"), PropertyValue(std::string("https://example.org/")));
  EXPECT_EQ(dot.properties.at("size"), PropertyValue(2.5));
  EXPECT_EQ(dot.properties.at("enabled"), PropertyValue(false));

  const Placement& caption = placements[1];
  EXPECT_EQ(caption.name, "");
  EXPECT_DOUBLE_EQ(caption.scaleX, 1);
  EXPECT_DOUBLE_EQ(caption.alpha, 1);
  EXPECT_TRUE(caption.visible);
  EXPECT_TRUE(caption.filters.empty());
  EXPECT_DOUBLE_EQ(symbol("Button").timeline.layers[0].keyframes[1].placements[0].scaleY, 0.5);
}

// With no frames attribute the length is the highest frame in use: for Long the stop on 9 beats
// the key on 5. An empty clip still has one frame.
TEST_F(SymbolFormat, ClipWithoutFramesSpansWhatItUses) {
  EXPECT_EQ(symbol("Empty").timeline.totalFrames, 1);
  library.loadText(
      R"(<library><clip name="Long"><stop frame="9"/><layer><key frame="5"/></layer></clip></library>)",
      path("long.xml"));
  EXPECT_EQ(symbol("Long").timeline.totalFrames, 9);
}

// SetUp already loaded the clip while MovieButton might be unknown, because the class is looked up
// in validate() and not on loading.
TEST_F(SymbolFormat, EveryReferenceChecksOutOnceTheClassIsKnown) {
  ClassRegistry::instance().define<Sprite>("MovieButton");
  EXPECT_NO_THROW(library.validate());
}

// add() replaces a definition of the same name without complaint, whereas a text that defines a
// symbol twice is a fault. Dot must still be listed once, and the names come back sorted.
TEST_F(SymbolFormat, CodeMayAddAndReplaceDefinitions) {
  SymbolDef dot;
  dot.name = "Dot";
  dot.kind = SymbolKind::Clip;
  library.add(dot);
  EXPECT_EQ(symbol("Dot").kind, SymbolKind::Clip);
  std::vector<std::string> names = library.symbolNames();
  EXPECT_EQ(names, (std::vector<std::string>{"Button", "Caption", "Dot", "Empty", "Photo", "Plain", "Window"}));
  // An unknown name gives null, not an exception, so callers have to check.
  EXPECT_EQ(library.find("Nothing"), nullptr);
}

}  // namespace
}  // namespace platform

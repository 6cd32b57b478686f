// Series and templates: symbols, keys, placements and SVG stamped from one description.

#include <gtest/gtest.h>

#include "platform/library/library_fault.h"
#include "platform/library/substitution.h"
#include "platform/library/symbol_library.h"

namespace platform {
namespace {

// Checks how one description becomes many, first on substitute() alone and then through whole
// library texts. The Series tests load a text with generators in it and look at the finished
// symbols, so they cover counting, list cycling, templates and substitution together. Expected
// values are worked out from the index, which starts at 1 unless the series says otherwise.
// substitute() is called directly with no library around it, and its faults arrive as
// LibraryFault.
TEST(Substitution, ReplacesVariablesAndArithmetic) {
  Variables variables{{"i", "3"}, {"colour", "#E8739E"}, {"half", "0.5"}};
  EXPECT_EQ(substitute("button_${i}", variables), "button_3");
  // Blanks inside the braces do not matter, and 3 * 40 + 20 gives 140.
  EXPECT_EQ(substitute("fill='${colour}' x='${ i * 40 + 20 }'", variables), "fill='#E8739E' x='140'");
  // With i = 3 and half = 0.5: 2 % 2 is 0, -3 / 2 is -1.5 because division keeps the fraction, 0.5
  // * 3 is 1.5, and 3 / 3 is written as 1 without a decimal point.
  EXPECT_EQ(substitute("${(i - 1) % 2}|${-i / 2}|${half * 3}|${i / 3}", variables), "0|-1.5|1.5|1");
  // Only "${" starts a substitution; a lone $ or a lone brace is plain text.
  EXPECT_EQ(substitute("no markers, {braces} and $ signs", variables), "no markers, {braces} and $ signs");
  EXPECT_THROW(substitute("${((((((((((((((((((((((((((((((((((i))))))))))))))))))))))))))))))))))}", variables),
               LibraryFault);
}

class Series : public ::testing::Test {
 protected:
  // Throws on an unknown name, so the test fails with that name and not on a null pointer.
  const SymbolDef& symbol(const std::string& name) {
    const SymbolDef* def = library.find(name);
    if (!def) throw std::runtime_error("no symbol " + name);
    return *def;
  }
  SymbolLibrary library;
};

TEST_F(Series, StampsSymbolsWithAnIndexAndCycledLists) {
  library.loadText(R"(<library>
    <series var="n" from="0" count="50" colour="#F7C6D0 #E8739E #C9B6E4">
      <text name="item_${n}" color="${colour}" size="${10 + n}">Item ${n + 1}</text>
    </series>
  </library>)",
                   "search.xml");
  EXPECT_EQ(library.symbolNames().size(), 50u);
  EXPECT_EQ(symbol("item_0").text, "Item 1");
  EXPECT_EQ(symbol("item_49").text, "Item 50");
  // n runs from 0 to 49, so the last size is 10 + 49 = 59.
  EXPECT_EQ(symbol("item_49").textFormat.size, 59);
  EXPECT_EQ(symbol("item_0").textFormat.color, 0xF7C6D0u);
  // The three colours repeat along the series: 4 % 3 = 1 picks the second.
  EXPECT_EQ(symbol("item_4").textFormat.color, 0xE8739Eu);
}

// Three labels from 5 on make the indexes 5, 6 and 7. With "|" as separator the blank within "Red
// dress" does not split it. `to` is inclusive, so -1 to 1 makes three more symbols, six in all.
TEST_F(Series, ListsAloneSetTheCountAndMaySeparateBySign) {
  library.loadText(R"(<library>
    <series from="5" label="Red dress | Blue dress|Veil" sep="|">
      <text name="label_${i}">${label}</text>
    </series>
    <series from="-1" to="1"><text name="to_${i}"/></series>
  </library>)",
                   "lists.xml");
  EXPECT_EQ(symbol("label_5").text, "Red dress");
  EXPECT_EQ(symbol("label_7").text, "Veil");
  EXPECT_EQ(library.find("label_8"), nullptr);
  EXPECT_NE(library.find("to_-1"), nullptr);
  EXPECT_NE(library.find("to_1"), nullptr);
  EXPECT_EQ(library.symbolNames().size(), 6u);
}

// A wardrobe category: one frame per item, each item's colour layer one frame per colour, all
// from two templates.
TEST_F(Series, TemplatesBuildCategoryClipsWithColourLayers) {
  // Category number cat gets cat % 4 + 2 items, so cat7 has 7 % 4 + 2 = 5, numbered 1 to 5. The
  // swatches are defined last, after the templates that place them, which is fine because
  // references are checked in validate().
  library.loadText(R"(<library>
    <template name="Category" params="cat items">
      <clip name="cat${cat}">
        <layer name="items">
          <series var="k" count="${items}">
            <key frame="${k}"><place symbol="cat${cat}_item${k}" name="item"/></key>
          </series>
        </layer>
      </clip>
      <series var="k" count="${items}"><stamp template="Item" cat="${cat}" item="${k}"/></series>
    </template>
    <template name="Item" params="cat item">
      <clip name="cat${cat}_item${item}">
        <layer>
          <series var="c" fill="#F7C6D0 #BDE6D4 #BFE3F5">
            <key frame="${c}"><place symbol="swatch_${c}" name="colour"/></key>
          </series>
        </layer>
      </clip>
    </template>
    <series var="cat" from="0" count="20"><stamp template="Category" cat="${cat}" items="${cat % 4 + 2}"/></series>
    <series var="c" fill="#F7C6D0 #BDE6D4 #BFE3F5">
      <shape name="swatch_${c}"><svg viewBox="0 0 10 10"><rect width="10" height="10" fill="${fill}"/></svg></shape>
    </series>
  </library>)",
                   "wardrobe.xml");
  EXPECT_NO_THROW(library.validate());

  const TimelineDef& category = symbol("cat7").timeline;
  EXPECT_EQ(category.totalFrames, 5);
  ASSERT_EQ(category.layers[0].keyframes.size(), 5u);
  // Index 4 is the key on frame 5, which places the fifth item.
  EXPECT_EQ(category.layers[0].keyframes[4].placements[0].symbol, "cat7_item5");
  const TimelineDef& item = symbol("cat7_item5").timeline;
  // No count is given for the colours; the list of three sets it, and with it the number of
  // frames.
  EXPECT_EQ(item.totalFrames, 3);
  EXPECT_EQ(item.layers[0].keyframes[2].placements[0].symbol, "swatch_3");
  // One past the last item, to show that the series stops where it should.
  EXPECT_EQ(library.find("cat7_item6"), nullptr);
}

TEST_F(Series, StampsPlacementsAndSvgElements) {
  library.loadText(R"(<library>
    <shape name="Strip">
      <svg viewBox="0 0 100 10">
        <series count="5"><rect x="${(i - 1) * 20}" width="10" height="10"/></series>
      </svg>
    </shape>
    <clip name="movingObjects">
      <layer>
        <series var="n" from="0" count="50">
          <place symbol="Strip" name="button_${n}" x="${n * 120}" y="${n % 2 * 30}"/>
        </series>
      </layer>
    </clip>
  </library>)",
                   "strip.xml");
  const Graphic& strip = *symbol("Strip").graphic;
  // The five bars start at 0, 20, 40, 60 and 80 and are 10 wide: x = 85 is inside the last one, x
  // = 95 is beyond it.
  EXPECT_TRUE(strip.hitTest({85, 5}));
  EXPECT_FALSE(strip.hitTest({95, 5}));
  const std::vector<Placement>& placed = symbol("movingObjects").timeline.layers[0].keyframes[0].placements;
  ASSERT_EQ(placed.size(), 50u);
  EXPECT_EQ(placed[7].name, "button_7");
  // n is 7 here: 7 * 120 = 840, and 7 % 2 * 30 = 30, worked from left to right.
  EXPECT_DOUBLE_EQ(placed[7].x, 840);
  EXPECT_DOUBLE_EQ(placed[7].y, 30);
}

}  // namespace
}  // namespace platform

// The demo library loads, checks out and holds what it is there to show.

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/container.h"
#include "platform/library/symbol_library.h"

namespace platform {
namespace {

// Loads the demo's XML afresh for each test, then checks its references, the naming of its
// instances and the constructs on show in DemoScene. The tests go from an instance name to its
// placement, and from the placement's symbol back into the library to the definition behind it.
// Renaming an instance or symbol in the demo therefore breaks the lookups here.
class DemoLibrary : public ::testing::Test {
 protected:
  // The registry outlives the fixture while SetUp runs before each test, so has() keeps the class
  // from being defined again.
  void SetUp() override {
    // The demo registers the real class; any registered class satisfies the check.
    if (!ClassRegistry::instance().has("DemoSpinner")) ClassRegistry::instance().define<Sprite>("DemoSpinner");
    library.loadFile(ODELIA_ASSET_DIR "/demo/demo.xml");
  }

  // Returns the first match in layer, then key order, as a reference into the library's own
  // definition. `clip` must name a loaded symbol; a missing instance throws, which GoogleTest
  // reports as a failure.
  const Placement& placed(const std::string& clip, const std::string& name) {
    for (const Layer& layer : library.find(clip)->timeline.layers) {
      for (const Keyframe& key : layer.keyframes) {
        for (const Placement& placement : key.placements) {
          if (placement.name == name) return placement;
        }
      }
    }
    throw std::runtime_error("no instance " + name + " in " + clip);
  }

  SymbolLibrary library;
};

TEST_F(DemoLibrary, LoadsAndValidates) { EXPECT_NO_THROW(library.validate()); }

TEST_F(DemoLibrary, NamesEveryInstance) {
  for (const std::string& name : library.symbolNames()) {
    for (const Layer& layer : library.find(name)->timeline.layers) {
      for (const Keyframe& key : layer.keyframes) {
        for (const Placement& placement : key.placements) {
          EXPECT_FALSE(placement.name.empty()) << name << " places " << placement.symbol << " without a name";
        }
      }
    }
  }
}

TEST_F(DemoLibrary, SceneShowsEachConstruct) {
  const Placement& traveller = placed("DemoScene", "traveller");
  const TimelineDef& travel = library.find(traveller.symbol)->timeline;
  EXPECT_EQ(travel.totalFrames, 30);
  // An ASSERT, because the lines below index both keys.
  ASSERT_EQ(travel.layers[0].keyframes.size(), 2u);
  EXPECT_EQ(travel.layers[0].keyframes[0].tweenEase, "sineInOut");
  EXPECT_EQ(travel.layers[0].keyframes[1].frame, 30);
  EXPECT_EQ(library.find(travel.layers[0].keyframes[0].placements[0].symbol)->kind, SymbolKind::Shape);

  EXPECT_EQ(library.find(placed("DemoScene", "spinner").symbol)->className, "DemoSpinner");
  const SymbolDef& title = *library.find(placed("DemoScene", "title").symbol);
  EXPECT_EQ(title.kind, SymbolKind::Text);
  EXPECT_EQ(title.textFormat.font, "Lobster");
  EXPECT_FALSE(placed("DemoScene", "star").filters.empty());
  EXPECT_EQ(placed("DemoScene", "stripes").maskName, "stripesMask");
  EXPECT_EQ(library.find("DemoBackground")->graphic->bounds(false), (Rect{0, 0, 800, 600}));
}

}  // namespace
}  // namespace platform

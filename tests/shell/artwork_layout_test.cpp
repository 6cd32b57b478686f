// Where the game's artwork places what a child must see and find: the title's play button, the
// buttons every screen shares, the race's progress bar. Geometry comes from the placements in
// assets/game.xml and the bounds of the symbols they place.

#include <gtest/gtest.h>

#include <vector>

#include "core/movie_button.h"
#include "platform/display/stage.h"
#include "shell/game_library.h"
#include "shell/menu_panel.h"
#include "shell/shell_test_support.h"
#include "shell/titlescreen.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Measures the artwork's layout as plain rectangles, without moving any clip through its frames.
// The fixture swaps in the game's library, finds placements by instance name in a symbol's
// timeline, builds the placed symbol to get its bounds, and carries those bounds through the
// placement into the parent's coordinates. The tests then compare such rectangles with each other
// and with this stage area, so two rectangles may be compared only when both are in the same
// symbol's coordinates.
const platform::Rect STAGE_AREA{0, 0, platform::Stage::WIDTH, platform::Stage::HEIGHT};

class ArtworkLayout : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    library = gameLibrary();
    // A fatal failure in SetUp keeps the test body from running, so the helpers can dereference
    // the library without checking it.
    ASSERT_TRUE(library) << "assets/game.xml is missing";
  }

  // Every placement of the symbol's timeline with that instance name, in layer and frame order.
  std::vector<platform::Placement> placementsNamed(const std::string& symbol, const std::string& name) const {
    std::vector<platform::Placement> found;
    const platform::SymbolDef* def = library->find(symbol);
    // ASSERT needs a function returning void, so a missing symbol is recorded with EXPECT and the
    // guard below returns before the null definition is used.
    EXPECT_TRUE(def) << symbol;
    if (!def) return found;
    for (const auto& layer : def->timeline.layers)
      for (const auto& keyframe : layer.keyframes)
        for (const auto& placement : keyframe.placements)
          if (placement.name == name) found.push_back(placement);
    return found;
  }
  platform::Placement placementNamed(const std::string& symbol, const std::string& name) const {
    auto found = placementsNamed(symbol, name);
    EXPECT_FALSE(found.empty()) << symbol << " places no '" << name << "'";
    // With several matches the first in layer order, then frame order, wins. With none, an empty
    // placement lets the test go on after the failure is recorded.
    return found.empty() ? platform::Placement{} : found.front();
  }

  // The placed object's bounds in its parent's coordinates.
  platform::Rect placedBounds(const platform::Placement& placement) const {
    // Bounds are asked for in the object's own space, because the placement's offset and scale are
    // applied afterwards by mapped.
    auto object = library->create(placement.symbol);
    return mapped(placement, object->getBounds(object.get()));
  }
  static platform::Rect mapped(const platform::Placement& placement, const platform::Rect& local) {
    // The formula knows only scale and offset, so a rotated placement fails here. With x 100,
    // scaleX 2 and a local box from -20 with width 40, the result starts at 60 and is 80 wide.
    EXPECT_EQ(placement.rotation, 0) << placement.name;
    return {placement.x + placement.scaleX * local.x, placement.y + placement.scaleY * local.y,
            placement.scaleX * local.width, placement.scaleY * local.height};
  }

  // The instances of the symbol's first frame that are clip buttons.
  std::vector<platform::Placement> buttonsOf(const std::string& symbol) const {
    std::vector<platform::Placement> buttons;
    // Expects an existing symbol whose layers each hold a keyframe. The class is known only from a
    // built object, so each placed symbol is created once to test its type.
    for (const auto& layer : library->find(symbol)->timeline.layers)
      for (const auto& placement : layer.keyframes.front().placements)
        if (std::dynamic_pointer_cast<MovieButton>(library->create(placement.symbol))) buttons.push_back(placement);
    return buttons;
  }

  static double area(const platform::Rect& r) { return r.width * r.height; }
  static bool inside(const platform::Rect& inner, const platform::Rect& outer) {
    // Edges may touch: a box that ends exactly on the stage's border still counts as inside.
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
  }
};

TEST_F(ArtworkLayout, TheTitlesPlayButtonIsItsBiggestButtonAndStandsClear) {
  const platform::Placement play = placementNamed("Titlescreen", Titlescreen::PLAY_BUTTON);
  const platform::Rect playArea = placedBounds(play);
  EXPECT_TRUE(inside(playArea, STAGE_AREA));
  for (const auto& other : buttonsOf("Titlescreen")) {
    // The play button is in the list too, and compared with itself it would fail both checks.
    if (other.name == play.name) continue;
    const platform::Rect otherArea = placedBounds(other);
    // The margin is strict: beside a button of area 10000, an area of 13000 is still too small.
    EXPECT_GT(area(playArea), 1.3 * area(otherArea)) << "bigger than '" << other.name << "'";
    EXPECT_FALSE(playArea.intersects(otherArea)) << "clear of '" << other.name << "'";
  }
  // The chapel sits one level deeper, so its box is first found in the backdrop's coordinates and
  // then mapped through the backdrop's own placement into the title's.
  const platform::Rect chapel =
      mapped(placementNamed("Titlescreen", "backdrop"), placedBounds(placementNamed("WeddingBackdrop", "chapel")));
  EXPECT_FALSE(playArea.intersects(chapel)) << "off the chapel: " << chapel.bottom() << " above " << playArea.y;
  const platform::Placement halo = placementNamed("Titlescreen", "halo");
  EXPECT_EQ(halo.x, play.x) << "its glow round it";
  EXPECT_EQ(halo.y, play.y) << "its glow round it";
}

TEST_F(ArtworkLayout, TheTransitionsStandardButtonsStandWhereTheScreensPlaceThem) {
  for (const char* name : {MenuPanel::LOGO_BUTTON, MenuPanel::MUSIC_BUTTON}) {
    const platform::Placement onTitle = placementNamed("Titlescreen", name);
    const platform::Placement onCredits = placementNamed("Credits", name);
    EXPECT_EQ(onCredits.x, onTitle.x) << name;
    EXPECT_EQ(onCredits.y, onTitle.y) << name;
    const auto onTransition = placementsNamed("Transition", name);
    // Without this check a transition lacking the button would pass, since the loop below would
    // have nothing to compare.
    EXPECT_FALSE(onTransition.empty()) << name;
    for (const auto& placement : onTransition) {
      EXPECT_EQ(placement.x, onTitle.x) << name << " on the transition";
      EXPECT_EQ(placement.y, onTitle.y) << name << " on the transition";
      EXPECT_EQ(placement.symbol, onTitle.symbol) << name << " on the transition";
    }
  }
}

TEST_F(ArtworkLayout, TheRaceProgressBarStaysOnTheStageBelowTheTown) {
  const platform::Placement barPlacement = placementNamed("RaceGame", "progressBar");
  auto bar = library->createAs<platform::DisplayObjectContainer>(barPlacement.symbol);
  ASSERT_TRUE(bar);
  auto marker = bar->getChildByName("miniOdelia");
  ASSERT_TRUE(marker);
  platform::Rect reach{};
  // The marker is set to both ends of its run, and the union of the two boxes is the whole area
  // the bar can cover.
  for (const double markerX : {-150.0, 150.0}) {
    marker->setX(markerX);
    const platform::Rect here = mapped(barPlacement, bar->getBounds(bar.get()));
    // The first box replaces the empty start value, so the result does not depend on how a union
    // treats an empty rectangle.
    reach = reach.isEmpty() ? here : reach.united(here);
  }
  EXPECT_TRUE(inside(reach, STAGE_AREA)) << "the little driver and the flags stay on the stage";
  EXPECT_GT(reach.y, platform::Stage::HEIGHT / 2) << "clear of the town and its destinations' signs";
  const platform::Rect holder = placedBounds(placementNamed("RaceGame", "holder"));
  EXPECT_FALSE(reach.intersects(holder)) << "beside the quest counters";
  for (const auto& button : buttonsOf("RaceGame"))
    EXPECT_FALSE(reach.intersects(placedBounds(button))) << "clear of '" << button.name << "'";
}

}  // namespace

// Every child name, frame and symbol the hidden-object scenes look up exists in the game's artwork:
// each scene is built headless from assets/game.xml, on the game clip's frame that carries it.

#include <gtest/gtest.h>

#include <set>

#include "care/stea.h"
#include "core/movie_button.h"
#include "search/hidden_objects.h"
#include "shell/game.h"
#include "shell/game_library.h"
#include "shell/shell_test_support.h"

using namespace odelia;
using namespace shell_test;

namespace {

// The fixture loads the game's real artwork, and the test is skipped while that is absent. The
// expected names come from the constants the scenes themselves use, so a rename in the code or in
// the artwork shows up here and not as a failed lookup during play.
class SearchArtworkNames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    library = gameLibrary();
    if (!library) GTEST_SKIP() << "assets/game.xml is not there yet";
  }

  // The scene the game clip shows on its label, created.
  std::shared_ptr<HiddenObjects> sceneOn(const std::string& label) {
    // Returns null when the symbol does not come out as a Game, or when the frame shows no child
    // of class HiddenObjects; the caller turns either into a test failure.
    auto game = library->createAs<Game>("GameClip");
    if (!game) return nullptr;
    runtime.stage().addChild(game);
    game->gotoAndStop(label);
    ticks(2);
    for (const auto& child : game->children())
      if (auto scene = std::dynamic_pointer_cast<HiddenObjects>(child)) return scene;
    return nullptr;
  }

  // Reports a missing or too short clip without ending the test, so that one run lists as many
  // artwork mistakes as possible. The frame count is read only when the clip was found.
  static std::shared_ptr<platform::MovieClip> clipOf(const platform::DisplayObjectContainer& parent,
                                                     const std::string& name, int leastFrames) {
    auto clip = platform::childAs<platform::MovieClip>(parent, name);
    EXPECT_TRUE(clip) << "no clip '" << name << "'";
    if (clip) {
      EXPECT_GE(clip->totalFrames(), leastFrames) << name;
    }
    return clip;
  }
};

TEST_F(SearchArtworkNames, EachSceneHoldsEveryChildItsCodeLooksUp) {
  for (const HiddenObjects::Scene* expected : {&HiddenObjects::FIRST, &HiddenObjects::SECOND}) {
    SCOPED_TRACE(expected->className);
    auto scene = sceneOn(expected->className);
    ASSERT_TRUE(scene) << "the game clip's frame shows no hidden-object scene";
    // Addresses are compared, not contents: the scene must use the very description that was asked
    // for, so a frame linked to the other scene's class is caught.
    EXPECT_EQ(&scene->scene(), expected) << "the frame's scene is linked to its own class";

    auto strip = platform::childAs<platform::DisplayObjectContainer>(*scene, HiddenObjects::MOVING_OBJECTS_TAG);
    auto container = platform::childAs<platform::DisplayObjectContainer>(*scene, HiddenObjects::CONTAINER_TAG);
    ASSERT_TRUE(strip);
    ASSERT_TRUE(container);
    std::set<int> objects;
    int decoys = 0;
    for (const auto& child : strip->children()) {
      const std::string& name = child->name();
      // The name is rebuilt from its number and compared as a whole, because numberIn() looks only
      // behind the last underscore: it reads 4 from "my_item_4", which is no valid name. A name
      // with no number gives -1.
      const int number = HiddenObjects::numberIn(name);
      const bool object = name == HiddenObjects::BUTTON_TAG + ("_" + std::to_string(number));
      const bool decoy = name == HiddenObjects::DUMMY_TAG + ("_" + std::to_string(number));
      EXPECT_TRUE((object || decoy) && number < HiddenObjects::MOST_OBJECTS) << "strip child '" << name << "'";
      EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(child)) << name << " should be a MovieButton";
      if (object) objects.insert(number);
      decoys += decoy ? 1 : 0;
    }
    EXPECT_GT(decoys, 0) << "decoys give the strip its fun";
    // The artwork may hold more items than a round asks for, but not fewer.
    ASSERT_GE(static_cast<int>(scene->auxItem().size()), expected->items) << "items enough for the step";
    for (const auto& item : scene->auxItem()) {
      const int number = HiddenObjects::numberIn(item->name());
      EXPECT_EQ(item->name(), HiddenObjects::ITEM_TAG + ("_" + std::to_string(number)));
      // Item and strip object are matched by number, so an item without its object could never be
      // found and the scene could not be completed.
      EXPECT_TRUE(objects.count(number)) << item->name() << " has no object on the strip";
    }

    // The clip shows frame 1 before the first find and moves on by one with each, so a scene of
    // five items needs six frames.
    clipOf(*scene, HiddenObjects::CURRENT_ITEM_TAG, expected->items + 1);
    for (int place = 1; place <= expected->items; ++place)
      clipOf(*scene, HiddenObjects::ITEM_PLACE_TAG + std::to_string(place), HiddenObjects::FOUND_FRAME);
    clipOf(*scene, HiddenObjects::TIME_ANIMATION_TAG, 1);
    clipOf(*scene, HiddenObjects::EYEBROWS_TAG, HiddenObjects::FROWN_FRAME);
    for (const char* feedback : {HiddenObjects::RIGHT_TAG, HiddenObjects::WRONG_TAG})
      EXPECT_TRUE(scene->getChildByName(feedback)) << feedback;
    EXPECT_TRUE(platform::childAs<MovieButton>(*scene, HiddenObjects::SKIP_BUTTON)) << "a MovieButton to skip";
    int doors = 0;
    // Doors are recognised by the tag anywhere in the child's name, so what follows the tag is
    // free. Each needs more than one frame, or it would have nothing to play when opened.
    for (const auto& child : scene->children())
      if (child->name().find(HiddenObjects::DOOR_TAG) != std::string::npos) {
        ++doors;
        auto door = std::dynamic_pointer_cast<platform::MovieClip>(child);
        EXPECT_TRUE(door && door->totalFrames() > 1) << child->name() << " should be a clip that opens";
      }
    EXPECT_GE(doors, 2) << "doors that open and close each other";
    // The stage is emptied so that the second scene is built without the first game clip still
    // running beside it.
    runtime.stage().removeAllChildren();
  }
}

TEST_F(SearchArtworkNames, TheStarBurstLastsUntilItTakesItselfAway) {
  auto stea = library->createAs<Stea>(HiddenObjects::STAR_SYMBOL);
  ASSERT_TRUE(stea) << "a symbol 'Stea' of class Stea";
  // The burst removes itself when it gets to LAST_FRAME; a shorter clip would never reach that
  // frame and would stay on the scene.
  EXPECT_GE(stea->totalFrames(), Stea::LAST_FRAME);
}

}  // namespace

#pragma once
// What the search tests share: a small hidden-object scene made in code, on a game clip with the
// labels the scenes move between, and a transition that only records where it was asked to go,
// so that the scene's own direct move shows apart from the transition it starts.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/util.h"
#include "platform/app/input_event.h"
#include "search/hidden_objects.h"
#include "shell/game.h"
#include "shell/shell_test_support.h"
#include "shell/transition.h"

namespace search_test {

using platform::Placement;
using shell_test::BOX;
using shell_test::clipDef;
using shell_test::key;
using shell_test::place;

// Remembers every start instead of moving the game clip.
class RecordingTransition : public odelia::Transition {
 public:
  void startAnimation(const std::string& tag, std::optional<int>) override { started.push_back(tag); }
  std::vector<std::string> started;
};

// The strip sits 500 left and 300 up of the scene's origin, so that its objects pass over the
// stage at scene y 344.5; feedback and star bursts must land where the objects are.
constexpr platform::Point STRIP_OFFSET{-500, -300};
// The container's items in child order: the finding order.
constexpr int FINDING_ORDER[] = {3, 1, 4, 0, 2, 5};
constexpr int OBJECTS = 6;
constexpr int DECOYS = 2;
constexpr int DOOR_OPEN_FRAME = 3;
constexpr int DOOR_FRAMES = 6;
// A door is drawn in two clips side by side: its leaf round its origin and a knob this far right.
constexpr double DOOR_KNOB_X = 40;

// One frame on one layer.
inline platform::SymbolDef oneFrame(const std::string& name, std::vector<Placement> placements, int frames = 1,
                                    const std::string& className = "") {
  return clipDef(name, frames, {{"content", {key(1, std::move(placements))}}}, {}, className);
}

// A scene of the class with `items` items to find; the container holds them in FINDING_ORDER.
inline void addScene(platform::SymbolLibrary& library, const std::string& symbol, const std::string& className,
                     int items) {
  std::vector<Placement> strip;
  for (int k = 0; k < OBJECTS; ++k) strip.push_back(place("MovieButton", "button_" + std::to_string(k)));
  strip.insert(strip.begin() + 2, place(BOX, "stripDecoration"));
  for (int k = 0; k < DECOYS; ++k) strip.push_back(place("MovieButton", "dummy_" + std::to_string(k)));
  library.add(oneFrame(symbol + "Strip", strip));
  std::vector<Placement> pictures = {place(BOX, "frame")};
  for (int i = 0; i < items; ++i) pictures.push_back(place(BOX, "item_" + std::to_string(FINDING_ORDER[i])));
  library.add(oneFrame(symbol + "Items", pictures));

  Placement stripPlacement = place(symbol + "Strip", odelia::HiddenObjects::MOVING_OBJECTS_TAG, STRIP_OFFSET.x, STRIP_OFFSET.y);
  std::vector<Placement> scene = {stripPlacement, place(symbol + "Items", "container", 700, -700),
                                  place("Pictures", "currentItemShown", 60, 60),
                                  place("Pictures", "timeAnimation", 740, 60),
                                  place("Brows", "normalEyebrows", 400, 100),
                                  place(BOX, "right"),
                                  place(BOX, "wrong"),
                                  place("MovieButton", "skip_button", 760, 560),
                                  place("Door", "doorLeft", 100, 150),
                                  place("Door", "doorBack", 300, 150)};
  for (int i = 1; i <= items; ++i) scene.push_back(place("Mark", "itemPlace" + std::to_string(i), 40.0 * i, 560));
  library.add(oneFrame(symbol, scene, 1, className));
}

// Eyebrows rest on frame 1; doors open to their stop frame 3, and played again close back to
// the stop frame 1.
inline void addParts(platform::SymbolLibrary& library) {
  library.add(oneFrame("Pictures", {place(BOX, "")}, 8));
  library.add(oneFrame("Mark", {place(BOX, "")}, 2));
  auto brows = oneFrame("Brows", {place(BOX, "")}, 8);
  brows.timeline.stopFrames = {1};
  library.add(brows);
  library.add(oneFrame("DoorPart", {place(BOX, "")}));
  auto door = oneFrame("Door", {place("DoorPart", "leaf"), place("DoorPart", "knob", DOOR_KNOB_X)}, DOOR_FRAMES);
  door.timeline.stopFrames = {1, DOOR_OPEN_FRAME};
  library.add(door);
  library.add(oneFrame("Stea", {place(BOX, "")}, 30, "Stea"));
}

// The game clip: the two scenes and the screens they lead to.
inline void addGame(platform::SymbolLibrary& library) {
  const std::vector<std::string> labels = {"HiddenObjects", "Facial", "HiddenObjects2", "Haircial"};
  std::vector<platform::Keyframe> keys;
  std::vector<platform::FrameLabel> frames;
  for (size_t i = 0; i < labels.size(); ++i) {
    const int frame = static_cast<int>(i) + 1;
    std::string symbol = "Screen_" + labels[i];
    if (labels[i] == "HiddenObjects")
      addScene(library, symbol, "HiddenObjects", odelia::HiddenObjects::FIRST.items);
    else if (labels[i] == "HiddenObjects2")
      addScene(library, symbol, "HiddenObjects2", odelia::HiddenObjects::SECOND.items);
    else
      library.add(clipDef(symbol, 1, {}, {}, "MenuPanel"));
    frames.push_back({labels[i], frame});
    keys.push_back(key(frame, {place(symbol, "screen")}));
  }
  library.add(clipDef("TestGame", static_cast<int>(labels.size()), {{"screens", keys}}, frames, "Game"));
  library.add(clipDef("TestTransition", 1, {}, {}, "RecordingTransition"));
}

class SearchTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::ClassRegistry::instance().define<RecordingTransition>("RecordingTransition");
    addParts(*library);
    addGame(*library);
    root = makeRoot();
    runtime.stage().addChild(root);
    game = library->createAs<odelia::Game>("TestGame");
    root->addChild(game);
    transition = library->createAs<RecordingTransition>("TestTransition");
    root->addChild(transition);
    odelia::Input::initialize(runtime.stagePtr(), false);
  }

  // The scene of the label, built and created.
  void enter(const std::string& label) {
    game->gotoAndStop(label);
    ticks(2);
    ASSERT_TRUE(scene()) << label;
  }
  std::shared_ptr<odelia::HiddenObjects> scene() const {
    return platform::childAs<odelia::HiddenObjects>(*game, "screen");
  }
  platform::DisplayObjectPtr child(const std::string& path) const {
    return odelia::Util::getDisplayObjectByPath(scene().get(), path);
  }
  std::shared_ptr<platform::MovieClip> clip(const std::string& path) const {
    return std::dynamic_pointer_cast<platform::MovieClip>(child(path));
  }
  std::shared_ptr<odelia::MovieButton> object(const std::string& name) const {
    return std::dynamic_pointer_cast<odelia::MovieButton>(child(std::string("movingObjects/") + name));
  }
  // Where an object of the strip stands in the scene's coordinates.
  platform::Point inScene(const platform::DisplayObject& object) const {
    return odelia::Util::localizePoint(*scene(), object);
  }
  // Ticks until the object is well inside the stage, then clicks it.
  void clickWhenInView(const std::string& name) {
    auto target = object(name);
    ASSERT_TRUE(target) << name;
    for (int i = 0; i < 600 && !inView(*target); ++i) ticks();
    ASSERT_TRUE(inView(*target)) << name << " never came into view";
    click(*target);
  }
  bool inView(const platform::DisplayObject& object) const {
    const platform::Point at = object.localToGlobal({0, 0});
    return at.x > 60 && at.x < 740 && at.y > 0 && at.y < 600;
  }
  std::string sought() const { return "button_" + std::to_string(scene()->soughtNumber()); }

  void typeKey(const std::string& name, int heldTicks = 1) {
    const unsigned code = *odelia::Input::keyCode(name);
    runtime.input().queue(platform::InputEvent::key(platform::InputEvent::Kind::KeyDown, code));
    ticks(heldTicks);
    runtime.input().queue(platform::InputEvent::key(platform::InputEvent::Kind::KeyUp, code));
    ticks();
  }

  std::shared_ptr<shell_test::CountingRoot> root;
  std::shared_ptr<odelia::Game> game;
  std::shared_ptr<RecordingTransition> transition;
};

}  // namespace search_test

/*
 * Drives the runtime with queued input and checks which display object receives it and in what
 * order the events arrive. The fixture puts a round button over a square panel and logs the mouse
 * events that reach either as target. Most tests queue an event, run a tick to have it delivered,
 * then compare the log; hit testing is asked directly, with no tick. Tests clear the log between
 * steps so that each comparison covers one step.
 */
#include <gtest/gtest.h>

#include "platform/app/runtime.h"
#include "support/test_graphics.h"

using namespace platform;
using namespace testing_support;

namespace {

// A stage with a button (a sprite holding a ring-shaped hit area made of a circle) over a panel.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel->addChild(box({0, 0, 400, 400}, "panelArt"));
    button->addChild(circle(50, 50, 50, "buttonArt"));
    button->setPosition({100, 100});
    runtime.stage().addChild(panel);
    runtime.stage().addChild(button);
    for (auto& o : {std::static_pointer_cast<DisplayObject>(panel), std::static_pointer_cast<DisplayObject>(button)})
      for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER,
                               MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT}) {
        std::string tag = o->name() + ":" + type;
        // The phase check drops events that merely pass through on their way from a child, so an
        // entry means that this object itself was the target.
        keep.push_back(makeListener([this, tag](Event& e) {
          if (e.eventPhase() == EventPhase::AtTarget) log.push_back(tag);
        }));
        // The fixture holds a reference of its own, so the listeners last as long as the test
        // whether or not the object keeps them alive.
        o->addEventListener(type, keep.back());
      }
  }
  // Queuing alone delivers nothing to the log; the tick that follows does.
  void pointer(InputEvent::Kind kind, Point p) {
    runtime.input().queue(InputEvent::at(kind, p));
    runtime.tick();
  }
  std::string targetName(Point p) { return runtime.input().targetAt(p)->name(); }

  Runtime runtime;
  std::shared_ptr<Sprite> panel = sprite("panel");
  std::shared_ptr<Sprite> button = sprite("button");
  std::vector<std::string> log;
  std::vector<Listener> keep;
};

}  // namespace

TEST_F(PointerTest, TargetIsDeepestVisibleInteractiveObjectByGeometry) {
  runtime.stage().setName("stage");
  EXPECT_EQ(targetName({150, 150}), "button");  // the circle's container takes the pointer
  // The circle is centred on (150, 150) with radius 50. This point is 48 off on both axes, about
  // 68 away, so it falls through to the panel.
  EXPECT_EQ(targetName({102, 102}), "panel");   // inside the circle's bounds, off its geometry
  EXPECT_EQ(targetName({500, 500}), "stage");
  button->setAlpha(0);
  EXPECT_EQ(targetName({150, 150}), "button");  // alpha 0 still takes the pointer
  button->setVisible(false);
  EXPECT_EQ(targetName({150, 150}), "panel");
}

TEST_F(PointerTest, MouseEnabledAndMouseChildren) {
  auto label = std::make_shared<TextField>();
  label->setName("label");
  label->setBox(40, 20);
  // On the stage the label covers (130, 140) to (170, 160), so (140, 150) hits it, while (150,
  // 170), used at the end, is below it but still on the circle.
  label->setPosition({30, 40});
  button->addChild(label);
  EXPECT_EQ(targetName({140, 150}), "label");
  button->setMouseChildren(false);
  EXPECT_EQ(targetName({140, 150}), "button");
  button->setMouseChildren(true);
  label->setMouseEnabled(false);
  EXPECT_EQ(targetName({140, 150}), "button");  // a disabled child passes the pointer to its parent
  button->setMouseEnabled(false);
  EXPECT_EQ(targetName({150, 170}), "panel");  // and a disabled container lets it through
}

TEST_F(PointerTest, OverOutAndRollEventsOnEachBoundary) {
  pointer(InputEvent::Kind::PointerMove, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"panel:rollOver", "panel:mouseOver"}));
  log.clear();
  pointer(InputEvent::Kind::PointerMove, {150, 150});
  // The old target is left completely before the new one is entered, and rollOver comes ahead of
  // mouseOver.
  EXPECT_EQ(log, (std::vector<std::string>{"panel:mouseOut", "panel:rollOut", "button:rollOver", "button:mouseOver"}));
  log.clear();
  pointer(InputEvent::Kind::PointerMove, {151, 150});
  // A move within the same object crosses no boundary, and the fixture does not listen for plain
  // moves.
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, ReleaseGoesToObjectUnderPointerClickNeedsTheSameObject) {
  pointer(InputEvent::Kind::PointerDown, {10, 10});
  // Drops the entering events and the mouseDown on the panel, leaving just what the release
  // causes.
  log.clear();
  pointer(InputEvent::Kind::PointerUp, {150, 150});
  // The release also carries the pointer from the panel to the button, so the boundary events come
  // before mouseUp. No click follows, because the press was on the panel.
  EXPECT_EQ(log, (std::vector<std::string>{"panel:mouseOut", "panel:rollOut", "button:rollOver", "button:mouseOver",
                                           "button:mouseUp"}));
  log.clear();
  pointer(InputEvent::Kind::PointerDown, {150, 150});
  pointer(InputEvent::Kind::PointerUp, {160, 150});
  // Ten units between press and release do not matter for a click as long as both hit the button.
  EXPECT_EQ(log, (std::vector<std::string>{"button:mouseDown", "button:mouseUp", "button:click"}));
}

TEST_F(PointerTest, LeavingTheWindowAndLosingFocus) {
  std::vector<std::string> heard;
  Listener onLeave = makeListener([&](Event& e) { heard.push_back(e.type()); });
  runtime.stage().addEventListener(Event::MOUSE_LEAVE, onLeave);
  runtime.stage().addEventListener(Event::DEACTIVATE, onLeave);
  pointer(InputEvent::Kind::PointerMove, {150, 150});
  log.clear();
  // Both events wait in the queue for a single tick, so the check on the stage's listener also
  // proves that they are handled in the order they were queued.
  runtime.input().queue(InputEvent::plain(InputEvent::Kind::PointerLeave));
  runtime.input().queue(InputEvent::plain(InputEvent::Kind::FocusLost));
  runtime.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"button:mouseOut", "button:rollOut"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"mouseLeave", "deactivate"}));
}

TEST_F(PointerTest, KeysGoToTheFocusOrTheStageAndZoomToTheObjectUnderIt) {
  std::vector<unsigned> keys;
  Listener onKey = makeListenerFor<KeyboardEvent>([&](KeyboardEvent& e) { keys.push_back(e.keyCode); });
  runtime.stage().addEventListener(KeyboardEvent::KEY_DOWN, onKey);
  // Nothing has been given the focus, so the key goes to the stage.
  runtime.input().queue(InputEvent::key(InputEvent::Kind::KeyDown, 37));
  runtime.tick();
  EXPECT_EQ(keys, std::vector<unsigned>{37});

  double scale = 0;
  Listener onZoom = makeListenerFor<TransformGestureEvent>([&](TransformGestureEvent& e) { scale = e.scaleX; });
  button->addEventListener(TransformGestureEvent::GESTURE_ZOOM, onZoom);
  runtime.input().queue(InputEvent::zoom({150, 150}, 1.25, 1.25));
  runtime.tick();
  EXPECT_EQ(scale, 1.25);
}

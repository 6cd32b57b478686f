// Input keeps static state: every test here runs in its own process under ctest.
#include <gtest/gtest.h>

#include "core/input.h"

using namespace odelia;
using platform::Event;
using platform::KeyboardEvent;
using platform::MouseEvent;

namespace {

// Events carry these codes while queries take names: 37 is asked for as "LEFT" and 65 as "a".
constexpr unsigned LEFT = 37, RIGHT = 39, KEY_A = 65;

// Each test starts with Input bound to a fresh stage and with clearing on every frame switched
// off, so presses and releases pile up until the test calls clear() itself.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before initialize(), which reads the pointer position from the stage;
    // PointerPositionAndTracking expects to find 12, 34 there.
    stage->setMousePosition({12, 34});
    Input::initialize(stage, false);
    stage->addEventListener(Input::MOUSE_UP_OR_LOST, upOrLostListener);
  }
  void key(const char* type, unsigned code) {
    KeyboardEvent event(type, code);
    stage->dispatchEvent(event);
  }
  void pointer(const char* type, double x, double y) {
    MouseEvent event(type, x, y, false);
    stage->dispatchEvent(event);
  }
  void plain(const char* type) {
    Event event(type);
    stage->dispatchEvent(event);
  }

  platform::StagePtr stage = std::make_shared<platform::Stage>();
  int upOrLost = 0;
  platform::Listener upOrLostListener = platform::makeListener([this](Event&) { ++upOrLost; });
};

// A tap that starts and ends between two clears must still be seen, so kp and ku both stay set
// while kd follows the key's present state.
TEST_F(InputTest, KeyPressedAndReleasedBetweenClears) {
  key(KeyboardEvent::KEY_DOWN, LEFT);
  key(KeyboardEvent::KEY_UP, LEFT);
  EXPECT_TRUE(Input::kp("LEFT"));
  EXPECT_TRUE(Input::ku("LEFT"));
  EXPECT_FALSE(Input::kd("LEFT"));
  Input::clear();
  EXPECT_FALSE(Input::kp("LEFT"));
  EXPECT_FALSE(Input::ku("LEFT"));
}

TEST_F(InputTest, RepeatedKeyDownCountsAsOnePress) {
  key(KeyboardEvent::KEY_DOWN, KEY_A);
  // clear() forgets the press but not that the key is held, so the next KEY_DOWN finds the key
  // already down and records no new press.
  Input::clear();
  key(KeyboardEvent::KEY_DOWN, KEY_A);  // keyboard repeat
  EXPECT_FALSE(Input::kp("a"));
  EXPECT_TRUE(Input::kd("a"));
  EXPECT_EQ(Input::keysDown().size(), 1u);
}

// Keys differ from the mouse button here: losing focus ends a mouse press, as the last InputTest
// case shows, but a key waits for its own KEY_UP.
TEST_F(InputTest, KeyHeldThroughLossOfFocusStaysDownUntilItsKeyUp) {
  key(KeyboardEvent::KEY_DOWN, RIGHT);
  Event deactivate(Event::DEACTIVATE);
  platform::EventDispatcher::broadcast(deactivate);
  EXPECT_TRUE(Input::kd("RIGHT"));
  key(KeyboardEvent::KEY_UP, RIGHT);
  EXPECT_FALSE(Input::kd("RIGHT"));
}

// One matching name is enough, and an empty list of names matches nothing. 'Z' is sent as code 90,
// whose name is "z"; an unknown name simply gives false.
TEST_F(InputTest, KeyQueriesMatchAnyOfTheirNames) {
  key(KeyboardEvent::KEY_DOWN, RIGHT);
  EXPECT_TRUE(Input::kd("LEFT", "RIGHT"));
  EXPECT_FALSE(Input::kd("LEFT", "UP", "DOWN"));
  EXPECT_FALSE(Input::kd());
  key(KeyboardEvent::KEY_DOWN, 'Z');
  EXPECT_TRUE(Input::kd("z"));
  EXPECT_FALSE(Input::kd("Z")) << "only lower-case letters are names";
  EXPECT_FALSE(Input::kd("nonsense"));
}

// Letter names are lower case but map to the code of the capital, so "a" gives 65. Arrow names
// must be in capitals, and anything else gives no code instead of a default.
TEST_F(InputTest, KeyCodeTable) {
  struct Case {
    const char* name;
    std::optional<unsigned> code;
  };
  for (const Case& c : {Case{"UP", 38}, Case{"DOWN", 40}, Case{"LEFT", 37}, Case{"RIGHT", 39}, Case{"a", 65},
                        Case{"p", 80}, Case{"z", 90}, Case{"A", std::nullopt}, Case{"", std::nullopt},
                        Case{"up", std::nullopt}})
    EXPECT_EQ(Input::keyCode(c.name), c.code) << c.name;
}

// While the first stage is alive, a second call is ignored as a whole: neither its stage nor its
// request for clearing on each frame takes effect.
TEST_F(InputTest, SecondInitializeChangesNothing) {
  auto other = std::make_shared<platform::Stage>();
  Input::initialize(other, true);
  EXPECT_EQ(Input::stage(), stage);
  key(KeyboardEvent::KEY_DOWN, LEFT);
  Event tick(Event::ENTER_FRAME);
  platform::EventDispatcher::broadcast(tick);
  EXPECT_TRUE(Input::kp("LEFT")) << "no clearing each frame was installed";
  KeyboardEvent elsewhere(KeyboardEvent::KEY_DOWN, RIGHT);
  other->dispatchEvent(elsewhere);
  EXPECT_FALSE(Input::kd("RIGHT"));
}

TEST_F(InputTest, ANewStageTakesOverOnceTheFirstIsGone) {
  key(KeyboardEvent::KEY_DOWN, LEFT);
  // The fixture gives up its pointer here. The stage can only be gone if Input holds no owning
  // reference to it, and that is what lets the next initialize() succeed.
  stage.reset();
  auto next = std::make_shared<platform::Stage>();
  Input::initialize(next, false);
  EXPECT_EQ(Input::stage(), next);
  EXPECT_FALSE(Input::kd("LEFT")) << "nothing held on the stage that is gone";
  KeyboardEvent down(KeyboardEvent::KEY_DOWN, RIGHT);
  next->dispatchEvent(down);
  EXPECT_TRUE(Input::kd("RIGHT"));
}

TEST_F(InputTest, PointerPositionAndTracking) {
  EXPECT_EQ(Input::mousePos(), (platform::Point{12, 34})) << "taken from the stage at initialize";
  EXPECT_FALSE(Input::mouseDetected());
  pointer(MouseEvent::MOUSE_MOVE, 100, 200);
  EXPECT_EQ(Input::mousePos(), (platform::Point{100, 200}));
  EXPECT_TRUE(Input::mouseTrackable());

  plain(Event::MOUSE_LEAVE);
  EXPECT_FALSE(Input::mouseTrackable());
  // 900000 is refused and leaves the position at 100, 200, yet the move still makes the pointer
  // trackable again. The -899999 below is just inside the limit and is accepted.
  pointer(MouseEvent::MOUSE_MOVE, 900000, 5);
  EXPECT_EQ(Input::mousePos(), (platform::Point{100, 200})) << "a placeholder position is not taken";
  EXPECT_TRUE(Input::mouseTrackable());
  pointer(MouseEvent::MOUSE_MOVE, -899999, 5);
  EXPECT_EQ(Input::mousePos(), (platform::Point{-899999, 5}));
  EXPECT_TRUE(Input::mouseDetected());

  auto child = std::make_shared<platform::Sprite>();
  // The child has no parent, so its own position is the whole offset: -899999 minus -899989 gives
  // -10, and y stays 5.
  child->setPosition({-899989, 0});
  EXPECT_EQ(Input::mousePositionIn(*child), (platform::Point{-10, 5}));
}

// A press can end in three ways, and each must add exactly one to the count, which therefore runs
// 1, 2, 3. A release also updates the position, while losing focus also ends tracking.
TEST_F(InputTest, ReleaseLeavingAndLossOfFocusEachSendOneUpOrLost) {
  pointer(MouseEvent::MOUSE_DOWN, 1, 1);
  EXPECT_TRUE(Input::mouseIsDown());
  pointer(MouseEvent::MOUSE_UP, 2, 2);
  EXPECT_FALSE(Input::mouseIsDown());
  EXPECT_EQ(Input::mousePos(), (platform::Point{2, 2}));
  EXPECT_EQ(upOrLost, 1);

  pointer(MouseEvent::MOUSE_DOWN, 1, 1);
  plain(Event::MOUSE_LEAVE);
  EXPECT_FALSE(Input::mouseIsDown());
  EXPECT_EQ(upOrLost, 2);

  pointer(MouseEvent::MOUSE_DOWN, 1, 1);
  Event deactivate(Event::DEACTIVATE);
  platform::EventDispatcher::broadcast(deactivate);
  EXPECT_FALSE(Input::mouseIsDown());
  EXPECT_FALSE(Input::mouseTrackable());
  EXPECT_EQ(upOrLost, 3);
}

// Uses the default arguments of initialize(), which install the clearing, so it can't share the
// fixture that turns it off. The game's listener is added after Input's set-up and must still see
// the press before the clear runs; the held state survives that clear.
TEST(InputClearEachFrameTest, ClearsAfterTheStagesOtherFrameListeners) {
  auto stage = std::make_shared<platform::Stage>();
  Input::initialize(stage);
  bool seenByGame = false;
  auto game = platform::makeListener([&](Event&) { seenByGame = Input::kp("UP"); });
  stage->addEventListener(Event::ENTER_FRAME, game);
  KeyboardEvent up(KeyboardEvent::KEY_DOWN, 38);
  stage->dispatchEvent(up);
  Event tick(Event::ENTER_FRAME);
  platform::EventDispatcher::broadcast(tick);
  EXPECT_TRUE(seenByGame);
  EXPECT_FALSE(Input::kp("UP"));
  EXPECT_TRUE(Input::kd("UP"));
}

}  // namespace

// The hidden-object scenes on a small scene made in code: the strip, the finding order, finds and
// misses with their feedback and rest, doors, hover glow, the skip button and the cheat word.

#include <cmath>

#include "care/stea.h"
#include "search_test_support.h"
#include "sound/sound_list.h"

using namespace odelia;
using namespace search_test;

namespace {

// The tolerance for positions, scales and volumes that come out of running tweens, where rounding
// rules out an exact comparison.
constexpr double NEAR = 1e-6;

// The fixture adds three checks to SearchTest: the star bursts now on the scene, whether the
// strip's objects take clicks, and the whole feedback of a miss. Tests that need other timing go
// through the pointer and tick helpers directly.
class HiddenObjectsTest : public SearchTest {
 protected:
  std::vector<std::shared_ptr<Stea>> bursts() const {
    std::vector<std::shared_ptr<Stea>> found;
    // Bursts are looked for by type among the scene's direct children, which also fixes where the
    // scene has to put them.
    for (const auto& c : scene()->children())
      if (auto stea = std::dynamic_pointer_cast<Stea>(c)) found.push_back(stea);
    return found;
  }
  // One resting object is enough for false. Found objects count too, and they are enabled again
  // after the rest although they can no longer be hit.
  bool objectsEnabled() const {
    for (const auto& button : scene()->obj())
      if (!button->enabled()) return false;
    return true;
  }
  // A miss, any object or decoy other than the sought one, then its feedback: Odelia frowns, the
  // wrong clip pops up where it was, the objects rest.
  void expectMissFeedback(const std::string& name) {
    const int count = scene()->correctCount(), soughtBefore = scene()->soughtNumber();
    clickWhenInView(name);
    EXPECT_EQ(scene()->correctCount(), count) << name;
    EXPECT_EQ(scene()->soughtNumber(), soughtBefore) << name;
    EXPECT_TRUE(clip("normalEyebrows")->isPlaying()) << name;
    EXPECT_FALSE(objectsEnabled()) << name;
    // The click has already used one tick, so these 11 make 12, which is 0.4 seconds at 30 ticks a
    // second.
    ticks(11);  // the feedback at its fullest, 0.4 seconds after the click
    auto wrong = child("wrong");
    EXPECT_NEAR(wrong->alpha(), 1, NEAR) << name;
    EXPECT_NEAR(wrong->scaleX(), 1, NEAR) << name;
    EXPECT_TRUE(bursts().empty()) << name;
    EXPECT_TRUE(transition->started.empty()) << name;
  }
};

TEST_F(HiddenObjectsTest, NumbersComeFromTheNameAfterItsLastUnderscore) {
  // What follows the last underscore must be a number in full: "item_3a" and "item_" give -1, as
  // does a name with no underscore, while "my_item_4" still gives 4.
  const std::pair<const char*, int> cases[] = {{"button_7", 7}, {"item_12", 12}, {"dummy_0", 0}, {"button", -1},
                                               {"item_", -1},   {"item_3a", -1}, {"my_item_4", 4}};
  for (const auto& [name, number] : cases) EXPECT_EQ(HiddenObjects::numberIn(name), number) << name;
}

TEST_F(HiddenObjectsTest, ItemsAreSoughtInContainerOrderAndGlowAlongTheItemLine) {
  enter("HiddenObjects");
  EXPECT_EQ(scene()->gameZone(), "");
  const auto& items = scene()->auxItem();
  ASSERT_EQ(items.size(), 5u);
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->name(), "item_" + std::to_string(FINDING_ORDER[i]));
    EXPECT_EQ(items[i]->filters(), std::vector{HiddenObjects::ITEM_GLOW});
    // The items lie along the middle part of the line, from 0.2 to 0.8 of it: five items stand at
    // 0.2, 0.35, 0.5, 0.65 and 0.8.
    const platform::Point expected = scene()->itemLine().pointAt(0.2 + 0.6 * static_cast<double>(i) / 4);
    EXPECT_NEAR(items[i]->x(), expected.x, NEAR);
    EXPECT_NEAR(items[i]->y(), expected.y, NEAR);
  }
  EXPECT_TRUE(child("container/frame")->filters().empty()) << "only items glow";
  EXPECT_EQ(scene()->soughtNumber(), FINDING_ORDER[0]);
  EXPECT_EQ(clip("currentItemShown")->currentFrame(), 1);
  EXPECT_FALSE(clip("currentItemShown")->isPlaying());
  EXPECT_EQ(child("right")->alpha(), 0) << "feedback is out of sight until a click";
}

TEST_F(HiddenObjectsTest, EveryStripButtonGlidesLeftAt152UnitsASecondAndWrapsRoundEvenlySpaced) {
  enter("HiddenObjects");
  const auto& objects = scene()->obj();
  ASSERT_EQ(objects.size(), size_t(OBJECTS + DECOYS)) << "buttons and decoys, not the decoration";
  EXPECT_EQ(objects[0]->name(), "button_0");
  EXPECT_EQ(objects.back()->name(), "dummy_1");
  std::vector<double> before;
  for (const auto& o : objects) before.push_back(o->x());
  for (size_t i = 1; i < objects.size(); ++i) {
    // Each object stands one gap to the left of the one before it, on a loop 1900 long from x 1800
    // to -100. Adding 1900 before the remainder keeps the result positive where the loop's ends
    // lie between the two.
    const double gap = std::fmod(before[i - 1] - before[i] + 1900, 1900);
    EXPECT_NEAR(gap, 1900.0 / static_cast<double>(objects.size()), 1e-3) << "no object hides behind another";
    EXPECT_DOUBLE_EQ(objects[i]->y(), 644.5);
  }
  seconds(1);
  for (size_t i = 0; i < objects.size(); ++i) {
    // The same remainder gives the true distance for an object that went round the end during the
    // second.
    const double moved = std::fmod(before[i] - objects[i]->x() + 1900, 1900);
    EXPECT_NEAR(moved, 152, 1e-3) << objects[i]->name();
  }
  // One leaving the left end comes back at the right end at once.
  for (int tick = 0; tick < 30 * 13; ++tick) {
    const double x = objects[0]->x();
    ticks();
    // Movement is to the left, so a growing x can only be the jump to the right end. Before and
    // after it the object may be at most one tick's travel, 152 / 30 or about 5.07 units, from the
    // ends.
    if (objects[0]->x() > x) {
      EXPECT_GT(objects[0]->x(), 1800 - 152.0 / 30 - NEAR);
      EXPECT_LT(x, -100 + 152.0 / 30 + NEAR);
      return;
    }
  }
  ADD_FAILURE() << "button_0 never wrapped round";
}

TEST_F(HiddenObjectsTest, OnlyTheFirstSceneFadesToTheSearchMusic) {
  const std::pair<const char*, double> scenes[] = {{"HiddenObjects", 0.2}, {"HiddenObjects2", 1}};
  for (const auto& [label, volume] : scenes) {
    // The sound list is shared by both scenes, so the volumes the first one changed are put back;
    // the second is expected to leave them at 1.
    for (auto& track : SoundList::singleton().soundVector) track->setVolume(1);
    enter(label);
    seconds(5.1);
    EXPECT_NEAR(SoundList::singleton().getSound("Music")->volume(), volume, NEAR) << label;
    // In the first scene Music falls to 0.2 and Music3 to 0, while in the second both stay at 1.
    EXPECT_NEAR(SoundList::singleton().getSound("Music3")->volume(), volume == 1 ? 1 : 0, NEAR) << label;
  }
}

// Each scene found to its end: marks, the star burst where the object was, both pictures shrink,
// and the last find both starts the transition and moves the game clip on at once.
TEST_F(HiddenObjectsTest, FindingEveryItemInOrderEndsTheSceneOnItsNextScreen) {
  struct Case {
    const char* label;
    int items;
    const char* next;
  };
  for (const Case& c : {Case{"HiddenObjects", 5, "Facial"}, Case{"HiddenObjects2", 6, "Haircial"}}) {
    enter(c.label);
    transition->started.clear();
    // The scene is held here because the last find moves the game clip on, after which scene() can
    // no longer be relied on to give this one.
    const auto current = scene();
    for (int found = 1; found <= c.items; ++found) {
      const std::string name = sought();
      auto target = object(name);
      clickWhenInView(name);
      // After the last find the game clip has already left this frame, so the marks and the burst
      // are checked for the earlier finds alone.
      if (found < c.items) {
        EXPECT_EQ(current->correctCount(), found) << name;
        EXPECT_EQ(current->currentButton(), found + 1);
        EXPECT_EQ(clip("currentItemShown")->currentFrame(), found + 1);
        EXPECT_EQ(clip("itemPlace" + std::to_string(found))->currentFrame(), 2);
        EXPECT_TRUE(clip("timeAnimation")->isPlaying());
        ASSERT_EQ(bursts().size(), 1u) << name;
        const platform::Point burstAt{bursts()[0]->x(), bursts()[0]->y()};
        EXPECT_NEAR(burstAt.x, child("right")->x(), NEAR) << "the burst and the feedback share the spot";
        // The strip has glided on for one tick since the click, so the burst lies 152 / 30 units
        // from where the object is now. A difference of 0 would mean that the burst follows the
        // object.
        EXPECT_NEAR(std::abs(burstAt.x - inScene(*target).x), 152.0 / 30, 1e-3) << "where it was at the click";
        EXPECT_DOUBLE_EQ(burstAt.y, 644.5 + STRIP_OFFSET.y);
        EXPECT_TRUE(transition->started.empty());
        // Half a second is enough for both pictures to shrink to nothing. The object on the strip
        // and the item in the container are separate clips and each must vanish.
        seconds(0.5);
        EXPECT_EQ(target->scaleX(), 0);
        EXPECT_EQ(child("container/item_" + std::to_string(FINDING_ORDER[found - 1]))->scaleY(), 0);
        // Together with the half second before, this makes 0.9 seconds, past the 0.8 of the rest,
        // so the next find is not ignored.
        seconds(0.4);  // the rest ends, and the star burst has gone
        EXPECT_TRUE(bursts().empty());
      }
    }
    EXPECT_EQ(current->correctCount(), c.items);
    EXPECT_EQ(transition->started, std::vector<std::string>{c.next}) << c.label;
    EXPECT_EQ(game->currentLabel(), c.next) << "the list ran out: straight on";
    // A second for what is still running to finish before the next scene is entered.
    ticks(30);
  }
}

TEST_F(HiddenObjectsTest, AWrongObjectADecoyAndALaterItemCostNothingAndTheObjectsRestFor08Seconds) {
  enter("HiddenObjects");
  // The third item to be sought: it is on the list but not yet due, so clicking its object has to
  // count as a miss.
  const int later = FINDING_ORDER[2];
  for (const std::string& name : {std::string("button_5"), std::string("dummy_0"), "button_" + std::to_string(later)}) {
    expectMissFeedback(name);
    const platform::Point at = inScene(*object(name));
    // Since the click the object has moved on by 12 ticks of travel, 60.8 units, while the
    // feedback stayed where the click was.
    EXPECT_NEAR(std::abs(child("wrong")->x() - at.x), 12 * 152.0 / 30, 1e-3) << "where it was at the click";
    // This brings the time since the click to 0.7 seconds, still at rest; the next 0.1 completes
    // the 0.8.
    seconds(0.3);
    EXPECT_FALSE(objectsEnabled()) << name;
    seconds(0.1);
    EXPECT_TRUE(objectsEnabled()) << name << ": back after 0.8 seconds";
    EXPECT_EQ(child("wrong")->alpha(), 0);
  }
}

TEST_F(HiddenObjectsTest, ClicksDuringTheFeedbackAreIgnoredButDoorsStillOpen) {
  enter("HiddenObjects");
  clickWhenInView("dummy_1");
  const std::string name = sought();
  auto target = object(name);
  // Twenty ticks are about 0.67 seconds, so the clicks all fall within the 0.8 second rest begun
  // by the miss on dummy_1. The sought object is clicked wherever it is in view, and none of it
  // may count.
  for (int i = 0; i < 20; ++i) {
    if (inView(*target)) {
      const platform::Point at = target->localToGlobal({0, 0});
      pointer(platform::InputEvent::Kind::PointerDown, at);
      pointer(platform::InputEvent::Kind::PointerUp, at);
    }
    ticks();
  }
  EXPECT_EQ(scene()->correctCount(), 0);
  click(*child("doorLeft"));
  EXPECT_TRUE(clip("doorLeft")->isPlaying()) << "doors are no strip objects";
}

TEST_F(HiddenObjectsTest, AFoundObjectCannotBeClickedAgain) {
  enter("HiddenObjects");
  const std::string name = sought();
  clickWhenInView(name);
  // The rest after the find is over by now, so a click that does nothing cannot be put down to
  // disabled objects.
  seconds(1);
  auto found = object(name);
  // Up to 20 seconds of waiting, more than the 12.5 of a full round, so the object is sure to come
  // by.
  for (int i = 0; i < 600 && !inView(*found); ++i) ticks();
  ASSERT_TRUE(inView(*found));
  const platform::Point at = found->localToGlobal({0, 0});
  pointer(platform::InputEvent::Kind::PointerMove, at);
  pointer(platform::InputEvent::Kind::PointerDown, at);
  pointer(platform::InputEvent::Kind::PointerUp, at);
  ticks();
  EXPECT_EQ(scene()->correctCount(), 1);
  // The found object has shrunk to scale 0 and offers the pointer nothing to hit. The click is
  // therefore not a miss either: no rest begins and the eyebrows stay still.
  EXPECT_TRUE(objectsEnabled()) << "nothing was hit, so nothing rests";
  EXPECT_FALSE(clip("normalEyebrows")->isPlaying());
}

TEST_F(HiddenObjectsTest, OpeningOneDoorClosesTheOtherAndAnOpenDoorPlaysOnToClose) {
  enter("HiddenObjects");
  auto left = clip("doorLeft"), back = clip("doorBack");
  EXPECT_FALSE(left->isPlaying());
  EXPECT_TRUE(left->useHandCursor());
  const platform::Point leaf = left->localToGlobal({0, 0});
  pressAt(leaf);
  releaseAt({leaf.x + DOOR_KNOB_X, leaf.y});  // pressed on the leaf, let go on the knob
  // Five ticks take a door from closed to its open frame, where it stops; from there it plays on
  // to the end and comes round to frame 1, the closed state.
  ticks(5);
  EXPECT_EQ(left->currentFrame(), DOOR_OPEN_FRAME);
  click(*back);
  EXPECT_TRUE(left->isPlaying()) << "the open door closes";
  ticks(8);
  EXPECT_EQ(left->currentFrame(), 1);
  EXPECT_EQ(back->currentFrame(), DOOR_OPEN_FRAME);
  click(*back);
  ticks(8);
  EXPECT_EQ(back->currentFrame(), 1) << "clicked while open, it plays on to closed";
  // Closing the second door must not set the first one playing, since that would open it.
  EXPECT_EQ(left->currentFrame(), 1) << "a closed door stays closed";
}

TEST_F(HiddenObjectsTest, ObjectsDecoysAndDoorsGlowWhileThePointerIsOverThem) {
  enter("HiddenObjects");
  auto door = child("doorLeft");
  moveTo(pointOn(*door));
  EXPECT_EQ(door->filters(), std::vector{HiddenObjects::HOVER_GLOW});
  // A spot away from the doors and the strip, used to take the pointer off its target.
  moveTo({400, 20});
  EXPECT_TRUE(door->filters().empty());
  for (const char* name : {"button_1", "dummy_0"}) {
    auto target = object(name);
    // The objects keep gliding, so the test waits until the target is in view and works out the
    // point on it only then.
    for (int i = 0; i < 600 && !inView(*target); ++i) ticks();
    moveTo(pointOn(*target));
    EXPECT_EQ(target->filters(), std::vector{HiddenObjects::HOVER_GLOW}) << name;
    moveTo({400, 20});
    EXPECT_TRUE(target->filters().empty()) << name;
  }
}

TEST_F(HiddenObjectsTest, TheSkipButtonStartsTheTransitionAndLeavesTheMoveToIt) {
  enter("HiddenObjects2");
  click(*child("skip_button"));
  EXPECT_EQ(transition->started, std::vector<std::string>{"Haircial"});
  // Unlike the last find, which moves the game clip on itself, skipping only starts the
  // transition, so the label must still be the old one.
  EXPECT_EQ(game->currentLabel(), "HiddenObjects2");
}

TEST_F(HiddenObjectsTest, TheCheatWordSkipsOtherKeysCountsHeldLettersOnceAndFiresOnce) {
  enter("HiddenObjects");
  // Five repeats of a held key count as one letter, so the index goes to 1.
  typeKey("w", 5);
  typeKey("a");
  // A letter out of turn is passed over and does not set the word back to its start, so the index
  // stays at 1 and "i" is still the next one wanted.
  typeKey("s");  // not yet: "i" comes first
  EXPECT_EQ(scene()->cheatIndex(), 1);
  typeKey("i");
  typeKey("LEFT");
  typeKey("s");
  EXPECT_TRUE(transition->started.empty());
  typeKey("p");
  EXPECT_EQ(transition->started, std::vector<std::string>{"Facial"});
  // Typing the whole word a second time must start nothing more.
  for (const char* letter : {"w", "i", "s", "p"}) typeKey(letter);
  EXPECT_EQ(transition->started.size(), 1u) << "the word fires once";
}

TEST_F(HiddenObjectsTest, ASceneWithoutItemsMovesStraightOn) {
  // The scene has neither a container nor a strip, so its list of items is empty from the start.
  // It is linked to the class of the second scene, whose next screen is "Haircial".
  library->add(oneFrame("BareScene", {place("Pictures", "currentItemShown")}, 1, "HiddenObjects2"));
  auto bare = library->createAs<HiddenObjects>("BareScene");
  ASSERT_TRUE(bare);
  // The game clip is first put on another label, so that finding it on "Haircial" afterwards can
  // only come from the bare scene's own move.
  game->gotoAndStop("Facial");
  ticks();
  game->addChild(bare);
  ticks(2);
  EXPECT_EQ(game->currentLabel(), "Haircial");
}

}  // namespace

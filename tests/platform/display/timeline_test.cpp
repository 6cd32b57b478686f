/*
 * Checks how a MovieClip turns its timeline into live children and in which order a tick runs its
 * phases. Tests describe symbols as layers of keyframes, add them to the fixture's library, create
 * a clip and then move it by gotos or by Runtime ticks. Construction order is observed through
 * Probe, which writes to a shared journal; the other tests look at children or keep local logs.
 * Symbols must be in the library before a clip that places them is made.
 */
#include <gtest/gtest.h>

#include "platform/app/runtime.h"
#include "platform/display/movie_clip.h"
#include "platform/misuse.h"
#include "platform/trace.h"
#include "support/library_builder.h"

using namespace platform;
using namespace testing_support;

namespace {

// The library creates the Probe instances, so a test has no chance to hand them a log. They share
// this one, which SetUp empties before each test.
std::vector<std::string>& journal() {
  static std::vector<std::string> log;
  return log;
}

// Records what it can see while it is constructed.
class Probe : public MovieClip {
 public:
  // The entry shows which parts of the surroundings exist at this moment: own children, parent and
  // stage. The listener is added here, so an addedToStage in the journal proves that the event
  // came after construction.
  void construct() override {
    std::string seen = "construct " + name() + " children=" + std::to_string(numChildren());
    if (parent()) seen += " parent=" + parent()->name();
    if (stage()) seen += " onStage";
    journal().push_back(seen);
    listener_ = makeListener([this](Event& e) { journal().push_back(e.type() + " " + name()); });
    addEventListener(Event::ADDED_TO_STAGE, listener_);
  }

 private:
  Listener listener_;
};

// Each test gets a fresh library, so symbol names can be reused between tests. The class registry
// is a shared instance, and Probe is defined in it again for every test.
class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    ClassRegistry::instance().define<Probe>("Probe");
    library->add(boxDef("Box"));
    library->add(boxDef("OtherBox"));
  }
  std::shared_ptr<MovieClip> make(const std::string& symbol) { return library->createAs<MovieClip>(symbol); }
  std::shared_ptr<SymbolLibrary> library = std::make_shared<SymbolLibrary>();
};

}  // namespace

TEST_F(TimelineTest, InstancesPersistWhileNameSymbolAndLayerContinueWithoutGap) {
  // The ball has three runs: Box over frames 1 to 7, since the keyframe at 5 repeats name and
  // symbol, OtherBox over 8 and 9, and OtherBox again from 12 after the empty keyframe at 10.
  library->add(clipDef("Clip", 14, {{"main", {key(1, {place("Box", "ball", 1)}), key(5, {place("Box", "ball", 5)}),
                                               key(8, {place("OtherBox", "ball")}), key(10, {}),
                                               key(12, {place("OtherBox", "ball")})}}}));
  auto clip = make("Clip");
  auto first = clip->getChildByName("ball");
  clip->gotoAndStop(6);
  EXPECT_EQ(clip->getChildByName("ball"), first);
  EXPECT_EQ(first->x(), 5);  // the keyframe's transform applies to the persisting instance
  clip->gotoAndStop(8);
  auto other = clip->getChildByName("ball");
  EXPECT_NE(other, first);
  clip->gotoAndStop(10);
  EXPECT_EQ(clip->numChildren(), 0);
  clip->gotoAndStop(12);
  // Name and symbol match the run at 8, but the gap at 10 and 11 ended that one, so a new instance
  // appears.
  EXPECT_NE(clip->getChildByName("ball"), other);
  clip->gotoAndStop(3);  // back before the later runs: the first run's instance is rebuilt
  EXPECT_NE(clip->getChildByName("ball"), first);
}

TEST_F(TimelineTest, LoopingKeepsInstancesSpanningTheWholeTimeline) {
  library->add(clipDef("Loop", 3, {{"back", {key(1, {place("Box", "always")})}},
                                    {"front", {key(1, {}), key(2, {place("Box", "late")})}}}));
  Runtime runtime;
  auto clip = make("Loop");
  runtime.stage().addChild(clip);
  auto always = clip->getChildByName("always");
  // The four ticks of this test show frames 1, 2, 3 and 1 again.
  runtime.tick();  // a new clip shows frame 1 for its first tick
  runtime.tick();
  auto late = clip->getChildByName("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(clip->getChildIndex(late.get()), 1);  // its layer is above
  runtime.tick();
  runtime.tick();  // frame 1 again
  EXPECT_EQ(clip->currentFrame(), 1);
  // The single keyframe of the back layer covers frames 1 to 3, so its instance survives the jump
  // back to 1, whereas "late" starts at 2 and must go.
  EXPECT_EQ(clip->getChildByName("always"), always);
  EXPECT_EQ(clip->getChildByName("late"), nullptr);
}

TEST_F(TimelineTest, GotoFromCodeIsSynchronousSelfGotoFromScriptIsQueued) {
  library->add(clipDef("Clip", 10, {{"main", {key(1, {}), key(4, {place("Box", "four")})}}},
                       {{"start", 1}, {"four", 4}}));
  auto clip = make("Clip");
  std::vector<std::string> log;
  // A goto on the clip from its own frame script waits until the script has finished, so the log
  // still sees frame 4. The second goto overwrites the first, and frame 7 is never shown. The
  // queued jump and the script of frame 9 complete before the outer gotoAndStop returns.
  clip->addFrameScript(4, [&] {
    log.push_back("script4 sees four=" + std::to_string(clip->getChildByName("four") != nullptr));
    clip->gotoAndStop(7);
    clip->gotoAndStop(9);  // replaces the queued goto
    log.push_back("still on " + std::to_string(clip->currentFrame()));
  });
  clip->addFrameScript(9, [&] { log.push_back("script9"); });
  clip->gotoAndStop("four");
  log.push_back("returned on " + std::to_string(clip->currentFrame()));
  EXPECT_EQ(log, (std::vector<std::string>{"script4 sees four=1", "still on 4", "script9", "returned on 9"}));
  // The current label is the nearest one at or before the frame, here from frame 4; the frame
  // label is empty because frame 9 has none of its own.
  EXPECT_EQ(clip->currentLabel(), "four");
  EXPECT_EQ(clip->currentFrameLabel(), "");

  std::vector<std::string> trace;
  auto old = Trace::setSink([&](const std::string& line) { trace.push_back(line); });
  {
    platform::Misuse::Tolerance released;  // a release build traces it and stays
    clip->gotoAndStop("nowhere");
  }
  // The installed sink refers to the local trace vector, so the earlier sink must be back before
  // this test ends.
  Trace::setSink(old);
  EXPECT_EQ(clip->currentFrame(), 9);
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(TimelineTest, ChildrenAreBuiltBeforeTheConstructorAndAnnouncedAfterIt) {
  library->add(clipDef("Inner", 1, {{"art", {key(1, {place("Box", "dot")})}}}, {}, "Probe"));
  library->add(clipDef("Outer", 2, {{"main", {key(1, {}), key(2, {place("Inner", "inner")})}}}, {}, "Probe"));
  Runtime runtime;
  auto outer = make("Outer");
  outer->setName("outer");
  runtime.stage().addChild(outer);
  // Drops the entries that outer wrote about its own creation.
  journal().clear();
  runtime.tick();
  // The first tick still shows frame 1, where the layer is empty, so no inner clip is built yet.
  EXPECT_TRUE(journal().empty());
  runtime.tick();
  // The dot is already inside, and parent and stage are already set, when the constructor runs;
  // addedToStage follows.
  EXPECT_EQ(journal(), (std::vector<std::string>{"construct inner children=1 parent=outer onStage",
                                                 "addedToStage inner"}));
}

TEST_F(TimelineTest, ClassicMotionTweenInterpolatesBetweenKeyframes) {
  Placement from = place("Box", "mover", 0, 10);
  Placement to = place("Box", "mover", 100, 10);
  to.rotation = -170;
  from.rotation = 170;  // turns the short way, through 180
  library->add(clipDef("Tweened", 11, {{"main", {key(1, {from}, "linear"), key(11, {to})}}}));
  library->add(clipDef("Eased", 11, {{"main", {key(1, {from}, "quadOut"), key(11, {to})}}}));
  auto linear = make("Tweened");
  auto eased = make("Eased");
  linear->gotoAndStop(6);
  eased->gotoAndStop(6);
  auto mover = linear->getChildByName("mover");
  // Frame 6 is (6 - 1) / (11 - 1) = 0.5 of the way, so x is 50.
  EXPECT_NEAR(mover->x(), 50, 1e-9);
  // From 170 to -170 the short way is 20 degrees, and half of it lands on 180. The sign at that
  // point may be either, hence the absolute value.
  EXPECT_NEAR(std::abs(mover->rotation()), 180, 1e-9);
  EXPECT_NEAR(eased->getChildByName("mover")->x(), 75, 1e-9);  // 1 - (1 - 0.5)^2
  linear->gotoAndStop(11);
  // Both keyframes place the same symbol under the same name, so the tween moves one instance from
  // start to end.
  EXPECT_EQ(linear->getChildByName("mover"), mover);
  EXPECT_EQ(mover->x(), 100);
}

TEST_F(TimelineTest, TickOrderEnterFrameBuildScriptsParentFirstExitFrame) {
  library->add(clipDef("Child", 1, {}));
  library->add(clipDef("Parent", 2, {{"main", {key(1, {}), key(2, {place("Child", "child")})}}}));
  Runtime runtime;
  auto parent = make("Parent");
  runtime.stage().addChild(parent);
  runtime.tick();  // frame 1 script phase
  std::vector<std::string> log;
  std::vector<Listener> keep;
  for (const char* type : {Event::ENTER_FRAME, Event::FRAME_CONSTRUCTED, Event::EXIT_FRAME}) {
    keep.push_back(makeListener([&log, &parent, type](Event&) {
      // The suffix records whether frame 2's child exists yet, which places the building of
      // children between enterFrame and frameConstructed.
      log.push_back(std::string(type) + (parent->getChildByName("child") ? "+child" : ""));
    }));
    parent->addEventListener(type, keep.back());
  }
  parent->addFrameScript(2, [&] {
    log.push_back("parent script");
    // The child's script is registered while the parent's is running and still runs in this tick,
    // which shows that parents go first.
    std::static_pointer_cast<MovieClip>(parent->getChildByName("child"))->addFrameScript(1, [&] {
      log.push_back("child script");
    });
  });
  runtime.tick();
  EXPECT_EQ(log, (std::vector<std::string>{"enterFrame", "frameConstructed+child", "parent script", "child script",
                                           "exitFrame+child"}));
}

TEST_F(TimelineTest, StopFramesAndNextPrevious) {
  SymbolDef def = clipDef("Stops", 5, {});
  def.timeline.stopFrames = {3};
  library->add(def);
  Runtime runtime;
  auto clip = make("Stops");
  runtime.stage().addChild(clip);
  // Six ticks would pass the end of five frames, but the stop at 3 halts playback.
  for (int i = 0; i < 6; ++i) runtime.tick();
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
  clip->nextFrame();
  clip->nextFrame();
  clip->nextFrame();
  // Stepping works while stopped: 3 goes to 4, then 5, and the third call stays on the last frame.
  EXPECT_EQ(clip->currentFrame(), 5);
  clip->gotoAndStop(1);
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
}

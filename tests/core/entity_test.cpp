/*
 * Checks the lifecycle of a clip on the stage and the listeners that last as long as its stay
 * there. Recorder writes its create and destroy calls to a log, which the tests compare in order.
 * Clips come from a small symbol library, and the fixture's render and tick stand in for the two
 * parts of the frame loop that matter here. A clip added from code is created at once, while one
 * placed by a timeline frame waits for the next render. Leaving the stage ends its listeners first
 * and then runs destroy.
 */
#include <gtest/gtest.h>

#include "core/entity.h"
#include "platform/display/stage.h"
#include "support/library_builder.h"

using namespace odelia;
using platform::Event;
using testing_support::clipDef;
using testing_support::key;
using testing_support::place;

namespace {

// Captures the counter by reference, so the counter has to live as long as the listener can be
// called.
platform::Listener counting(int& calls) {
  return platform::makeListener([&calls](Event&) { ++calls; });
}

void send(platform::EventDispatcher& dispatcher, const std::string& type) {
  Event event(type);
  dispatcher.dispatchEvent(event);
}

// Records its lifecycle, and whether destroy found the registry already empty.
class Recorder : public Entity {
 public:
  std::vector<std::string> log;
  // Runs inside create, so a test can register listeners at the point where a real clip would.
  std::function<void(Recorder&)> onCreate;
  void onPing(Event&) { log.push_back("ping"); }

 protected:
  void create() override {
    log.push_back("create");
    if (onCreate) onCreate(*this);
  }
  // Departures from the expected state are added to the text, so a plain "destroy" in the log
  // shows both that no listener was left and that created() was still true.
  void destroy() override {
    log.push_back(std::string("destroy") + (listeningTo().isEmpty() ? "" : " while listening") +
                  (created() ? "" : " after created was cleared"));
  }
};

// Registers a listener from its construction, before its first stay on the stage.
class EarlyListener : public Recorder {
 public:
  int pings = 0;
  void construct() override {
    Recorder::construct();
    // Runs once per object and not once per stay, so this registration is not made again when the
    // clip returns to the stage.
    listenWhileVisible(this, "ping", counting(pings));
  }
};

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The symbols below name these classes by string, so they are defined before the library
    // creates a clip.
    platform::ClassRegistry::instance().define<Recorder>("Recorder");
    platform::ClassRegistry::instance().define<EarlyListener>("EarlyListener");
    library->add(clipDef("RecorderClip", 1, {}, {}, "Recorder"));
    library->add(clipDef("EarlyClip", 1, {}, {}, "EarlyListener"));
    library->add(clipDef("Reel", 4, {}, {}, "Recorder"));
    // Frame 2 places a recorder: the way the artwork places screens and buttons.
    library->add(clipDef("Holder", 2, {{"main", {key(1, {}), key(2, {place("RecorderClip", "screen")})}}}));
  }
  template <class T = Recorder>
  std::shared_ptr<T> make(const std::string& symbol = "RecorderClip") {
    return library->createAs<T>(symbol);
  }
  // What the frame loop does at the end of a tick.
  bool render() {
    // Taking the invalidation also clears it, so a second call returns false unless something has
    // asked for a render in between.
    if (!stage->takeInvalidation()) return false;
    Event event(Event::RENDER);
    platform::EventDispatcher::broadcast(event);
    return true;
  }
  // Only tells the listeners that a frame begins; it does not move playheads, so a clip that is
  // merely playing keeps its frame.
  void tick() {
    Event event(Event::ENTER_FRAME);
    platform::EventDispatcher::broadcast(event);
  }

  std::shared_ptr<platform::SymbolLibrary> library = std::make_shared<platform::SymbolLibrary>();
  platform::StagePtr stage = std::make_shared<platform::Stage>();
};

using Log = std::vector<std::string>;

TEST_F(EntityTest, EachStayOnTheStageRunsCreateOnceAndDestroyOnceAfterItsListenersEnded) {
  auto clip = make();
  int ticks = 0;
  // Registered anew in each create. The counter goes to 1 in the first stay, holds while the clip
  // is away and reaches 2 in the second, which shows that one registration is active at a time.
  clip->onCreate = [&](Recorder& r) { r.listenWhileVisible(stage, Event::ENTER_FRAME, counting(ticks)); };

  stage->addChild(clip);
  EXPECT_EQ(clip->log, Log{"create"});
  EXPECT_TRUE(clip->created());
  tick();
  EXPECT_EQ(ticks, 1);

  stage->removeChild(clip.get());
  EXPECT_EQ(clip->log, (Log{"create", "destroy"}));
  EXPECT_FALSE(clip->created());
  EXPECT_FALSE(stage->hasEventListener(Event::ENTER_FRAME));
  tick();
  EXPECT_EQ(ticks, 1);

  stage->addChild(clip);
  EXPECT_EQ(clip->log, (Log{"create", "destroy", "create"}));
  tick();
  EXPECT_EQ(ticks, 2);
}

TEST_F(EntityTest, ClipPlacedOnAShownFrameIsCreatedAtTheNextRender) {
  auto holder = make<platform::MovieClip>("Holder");
  stage->addChild(holder);
  holder->gotoAndStop(2);
  auto screen = platform::childAs<Recorder>(*holder, "screen");
  ASSERT_TRUE(screen);
  // The clip is already on the stage here, but its create waits until render is broadcast.
  EXPECT_TRUE(screen->log.empty()) << "not at its added-to-stage notification";
  EXPECT_TRUE(render());
  EXPECT_EQ(screen->log, Log{"create"});
  EXPECT_FALSE(render()) << "the render listener ended itself";

  holder->gotoAndStop(1);
  EXPECT_EQ(screen->log, (Log{"create", "destroy"}));
}

TEST_F(EntityTest, ClipPlacedOnAShownFrameThatLeavesBeforeTheRenderIsNeverCreated) {
  auto holder = make<platform::MovieClip>("Holder");
  stage->addChild(holder);
  holder->gotoAndStop(2);
  auto screen = platform::childAs<Recorder>(*holder, "screen");
  holder->gotoAndStop(1);
  // The request for a render outlives the clip that made it, so render still runs; the clip's own
  // listener is gone and nothing is created.
  EXPECT_TRUE(render());
  EXPECT_TRUE(screen->log.empty());
  EXPECT_FALSE(stage->hasEventListener(Event::RENDER));

  stage->addChild(screen);  // added again from code: created at once
  EXPECT_EQ(screen->log, Log{"create"});
}

TEST_F(EntityTest, ListenersRegisteredAtConstructionBelongToTheFirstStay) {
  auto clip = make<EarlyListener>("EarlyClip");
  stage->addChild(clip);
  send(*clip, "ping");
  stage->removeChild(clip.get());
  send(*clip, "ping");
  stage->addChild(clip);
  send(*clip, "ping");
  // The first ping counts. The second finds the listener ended with the first stay, and the third
  // finds it still gone, because construct does not run again.
  EXPECT_EQ(clip->pings, 1);
}

TEST_F(EntityTest, DisabledClipNeitherCreatesNorDestroys) {
  auto clip = make();
  // Set before the clip is added, so neither its arrival nor its removal reaches the log.
  clip->setDisabled(true);
  stage->addChild(clip);
  stage->removeChild(clip.get());
  EXPECT_TRUE(clip->log.empty());
}

TEST_F(EntityTest, SameRegistrationTwiceStoppedOnceLeavesNothing) {
  auto clip = make();
  int calls = 0;
  auto listener = counting(calls);
  clip->listenWhileVisible(stage, "x", listener);
  clip->listenWhileVisible(stage, "x", listener);
  clip->listenWhileVisible(stage, "x", listener, true);  // the capture flag makes another registration
  send(*stage, "x");
  // The duplicate registration merges with the first, and the capture one is not called for an
  // event sent to the stage itself, so one send makes one call.
  EXPECT_EQ(calls, 1);

  clip->stopListening(stage, "x", listener);
  EXPECT_TRUE(stage->hasEventListener("x")) << "the capture registration stands";
  clip->stopListening(stage, "x", listener, true);
  EXPECT_FALSE(stage->hasEventListener("x"));
  EXPECT_TRUE(clip->listeningTo().isEmpty());
  clip->stopListening(stage, "x", listener);  // harmless when not registered
}

TEST_F(EntityTest, NullDispatcherIsIgnored) {
  auto clip = make();
  int calls = 0;
  clip->listenWhileVisible(nullptr, "x", counting(calls));
  EXPECT_TRUE(clip->listeningTo().isEmpty());
  // With no dispatcher there is nothing to register, and the returned listener is null.
  EXPECT_FALSE(clip->listenNTimesWhileVisible(2, nullptr, "x", [](Event&, int) {}));
}

TEST_F(EntityTest, NTimesListenerCountsItsCallsAndEndsAfterTheLast) {
  auto clip = make();
  std::vector<int> counts;
  clip->listenNTimesWhileVisible(3, stage, "x", [&](Event&, int earlier) { counts.push_back(earlier); });
  for (int i = 0; i < 5; ++i) send(*stage, "x");
  // The listener is handed the number of calls before the present one, so three calls see 0, 1 and
  // 2, and the last two of the five sends find it gone.
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(stage->hasEventListener("x"));
  EXPECT_TRUE(clip->listeningTo().isEmpty());

  // A count of zero returns null and registers nothing, rather than a listener that would have to
  // end before its first call.
  EXPECT_FALSE(clip->listenNTimesWhileVisible(0, stage, "x", [&](Event&, int earlier) { counts.push_back(earlier); }));
  EXPECT_FALSE(stage->hasEventListener("x"));
  EXPECT_TRUE(clip->listeningTo().isEmpty());
}

TEST_F(EntityTest, OnceListenerRunsOnceAndCanTakeItsClipOffTheStage) {
  auto clip = make();
  clip->onCreate = [&](Recorder& r) {
    r.listenOnceWhileVisible(stage, "x", [&r](Event&) {
      r.log.push_back("x");
      // The clip leaves the stage from inside its own listener. Destroy follows within the same
      // send, and the second send finds nobody.
      r.remove();
    });
  };
  stage->addChild(clip);
  send(*stage, "x");
  send(*stage, "x");
  EXPECT_EQ(clip->log, (Log{"create", "x", "destroy"}));
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_FALSE(stage->hasEventListener("x"));
}

TEST_F(EntityTest, RemoveServesDirectlyAsAListener) {
  auto clip = make();
  stage->addChild(clip);
  clip->listenWhileVisible(stage, "leave", clip->listener(&Entity::remove));
  send(*stage, "leave");
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_EQ(clip->log, (Log{"create", "destroy"}));
}

TEST_F(EntityTest, ExclusiveRegistrationOnlyWhenNobodyListensForTheType) {
  auto clip = make();
  int first = 0, second = 0, other = 0;
  auto bystander = counting(other);
  stage->addEventListener("taken", bystander);
  // Refused because the bystander already listens for this type, even though it was registered on
  // the stage directly and not through a clip.
  clip->listenWhileVisibleEx(stage, "taken", counting(first));
  clip->listenWhileVisibleEx(stage, "free", counting(first));
  clip->listenWhileVisibleEx(stage, "free", counting(second));
  send(*stage, "taken");
  send(*stage, "free");
  EXPECT_EQ(other, 1);
  // This one call comes from "free"; had the "taken" registration been accepted, the count would
  // be 2.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(EntityTest, RemoveListenersFromOneDispatcherByTypeOrAll) {
  auto clip = make();
  auto elsewhere = std::make_shared<platform::EventDispatcher>();
  int calls = 0;
  auto listener = counting(calls);
  clip->listenWhileVisible(stage, "a", listener);
  clip->listenWhileVisible(stage, "a", listener, true);
  clip->listenWhileVisible(stage, "b", listener);
  clip->listenWhileVisible(elsewhere, "a", listener);

  // Naming a type ends both its plain and its capture registration on that dispatcher and leaves
  // "b" standing. Without a type, whatever is left on the stage goes, and the other dispatcher is
  // untouched.
  clip->removeListenersFrom(stage, "a");
  EXPECT_FALSE(stage->hasEventListener("a"));
  EXPECT_TRUE(stage->hasEventListener("b"));
  clip->removeListenersFrom(stage, "nothing here");
  clip->removeListenersFrom(stage);
  EXPECT_FALSE(stage->hasEventListener("b"));
  EXPECT_TRUE(elsewhere->hasEventListener("a"));
  EXPECT_FALSE(clip->listeningTo().isEmpty());
}

TEST_F(EntityTest, BoundListenerNeitherKeepsItsClipAliveNorCallsIntoItAfterwards) {
  auto clip = make();
  std::weak_ptr<Recorder> watch = clip;
  auto listener = clip->listener(&Recorder::onPing);
  // The clip was never on the stage, so its listener has to be ended by the clip's destruction and
  // not by a removal.
  clip->listenWhileVisible(stage, "ping", listener);
  send(*stage, "ping");
  EXPECT_EQ(clip->log, Log{"ping"});

  clip.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(stage->hasEventListener("ping")) << "a dying clip unsubscribes what it registered";
  // The test still holds the listener after its clip has died, so calling it shows that it notices
  // the missing target.
  Event ping("ping");
  (*listener)(ping);  // does nothing
}

TEST_F(EntityTest, SetRotBringsDegreesIntoOneTurn) {
  struct Case {
    double degrees, expected;
  };
  // Whole turns are added or taken off until the angle lies from 0 up to but not including 360:
  // -90 + 360 = 270, -450 + 720 = 270, and 360 becomes 0.
  for (const Case& c : {Case{-90, 270}, Case{720, 0}, Case{360, 0}, Case{45, 45}, Case{-450, 270}}) {
    EXPECT_DOUBLE_EQ(Util::normalizeDegrees(c.degrees), c.expected) << c.degrees;
    auto clip = make();
    clip->setRot(c.degrees);
    // A plain sprite turned to the expected angle gives the reading to compare with, so the test
    // does not depend on the range in which rotation() reports angles.
    platform::Sprite reference;
    reference.setRotation(c.expected);
    EXPECT_NEAR(clip->rotation(), reference.rotation(), 1e-9) << c.degrees;
  }
}

TEST_F(EntityTest, ReversePlayStepsBackLoopingUntilPlayOrStop) {
  auto reel = make("Reel");
  stage->addChild(reel);
  reel->playReverse();
  EXPECT_FALSE(reel->isPlaying());
  tick();
  // Stepping back from frame 1 wraps round to the last of the four frames, and the next tick gives
  // 3.
  EXPECT_EQ(reel->currentFrame(), 4);
  tick();
  EXPECT_EQ(reel->currentFrame(), 3);
  reel->stop();
  tick();
  EXPECT_EQ(reel->currentFrame(), 3);

  reel->playReverse();
  tick();
  // Playing forwards cancels the reverse stepping. The following tick leaves the clip on 2, where
  // reverse stepping would have taken it to 1.
  reel->play();
  EXPECT_TRUE(reel->isPlaying());
  tick();
  EXPECT_EQ(reel->currentFrame(), 2);
}

}  // namespace

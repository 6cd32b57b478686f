// The frame scripts that clips of the care artwork carry: hair parts, removal layers, the crash
// look, the hidden marker and the hair-care body.

#include "care/clip_scripts.h"

#include <gtest/gtest.h>

#include "care/care_classes.h"
#include "shell/shell_test_support.h"

using namespace shell_test;

namespace {

// Checks clips whose frame scripts act on their parent, on clips beside them or on themselves. The
// tests build small library symbols tied to a script class, put them on show, and send the
// playhead to chosen frames or let ticks carry it there. Most use holder, which sets one scripted
// clip beside plain named siblings, and then read the siblings' visibility. The care classes have
// to be registered before such a symbol is created, which SetUp does.
class ClipScriptsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The library definitions below name their script classes by string, so these names must be
    // known before a clip is created from them.
    odelia::registerCareClasses();
  }
  // A parent clip holding the scripted clip "script" beside plain clips of the given names.
  std::shared_ptr<platform::MovieClip> holder(const std::string& className, int frames,
                                              const std::vector<std::string>& siblings) {
    // Takes the real clip's frame count from the caller, so that scripts on late frames, such as
    // 71 of 72, have a frame to run on.
    library->add(clipDef("Scripted", frames, {{"art", {key(1, {place(BOX, "")})}}}, {}, className));
    library->add(clipDef("Plain", 1, {{"art", {key(1, {place(BOX, "")})}}}));
    std::vector<platform::Placement> children;
    for (const auto& name : siblings) children.push_back(place("Plain", name));
    children.push_back(place("Scripted", "script"));
    library->add(clipDef("Holder", 30, {{"children", {key(1, children)}}}));
    auto clip = show<platform::MovieClip>("Holder");
    // The holder has 30 frames of its own; stopped on frame 1 it keeps the same children while
    // ticks advance the script.
    clip->stop();
    return clip;
  }
  std::shared_ptr<platform::MovieClip> script(const platform::MovieClip& holder) {
    return platform::childAs<platform::MovieClip>(holder, "script");
  }
  // The named child has to exist; tests that may lack a sibling look it up and check it
  // themselves.
  bool visible(const platform::MovieClip& holder, const std::string& name) {
    return holder.getChildByName(name)->visible();
  }
};

// Each scripted clip, sent to a frame, shows and hides its siblings as listed.
TEST_F(ClipScriptsTest, SiblingsAreShownAndHiddenOnTheirFrames) {
  struct Step {
    int frame;
    std::vector<std::pair<std::string, bool>> expected;
  };
  struct Case {
    const char* className;
    int frames;
    std::vector<std::string> siblings;
    std::vector<Step> steps;
    // The frame the clip stops itself on, or 0 for a clip that keeps looping.
    int stopsOn;
  };
  const std::vector<Case> cases = {
      {"HairPartsAnimation",
       72,
       {"parB", "parN1", "parN2", "parL"},
       {{9, {{"parB", true}, {"parN1", false}, {"parN2", false}}}, {60, {{"parB", false}}}, {71, {{"parL", true}}}},
       72},
      {"RemoveLayer3Animation", 83, {"remove3"}, {{15, {{"remove3", false}}}}, 83},
      {"RemoveLayer1Animation", 30, {"remove1"}, {{22, {{"remove1", false}}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    SetUp();
    auto parent = holder(c.className, c.frames, c.siblings);
    // Hidden beforehand so that the script showing them, parB on frame 9 and parL on frame 71, is
    // a change that can be seen. The lookup is checked because the removal-layer cases have
    // neither.
    for (const auto& name : {"parB", "parL"})
      if (auto hidden = parent->getChildByName(name)) hidden->setVisible(false);
    for (const Step& step : c.steps) {
      // Jumps straight to the frame, so what shows comes from that frame's script and not from the
      // frames passed over.
      script(*parent)->gotoAndStop(step.frame);
      for (const auto& [name, shown] : step.expected)
        EXPECT_EQ(visible(*parent, name), shown) << name << " on " << step.frame;
    }
    script(*parent)->gotoAndPlay(c.steps.back().frame);
    // A full length of ticks from the last listed frame is enough for either ending: from 15 the
    // 83-frame clip needs 68 ticks to its stop, while the 30-frame clip starting at 22 goes once
    // round and is still playing.
    ticks(c.frames);
    if (c.stopsOn)
      EXPECT_EQ(script(*parent)->currentFrame(), c.stopsOn);
    else
      EXPECT_TRUE(script(*parent)->isPlaying()) << "no stop: it loops";
    TearDown();
  }
}

TEST_F(ClipScriptsTest, AHiddenLayerShownAgainStaysShownUntilItsFrameComesRound) {
  auto parent = holder("RemoveLayer1Animation", 30, {"remove1"});
  auto animation = script(*parent);
  animation->gotoAndPlay(20);
  // From 20 to 23, passing frame 22, which hides the layer.
  ticks(3);
  EXPECT_FALSE(visible(*parent, "remove1"));
  parent->getChildByName("remove1")->setVisible(true);
  // Seven ticks reach frame 30 and thirteen more reach frame 13, so the hiding frame is not
  // passed. The ten after that end on 23, past it again.
  ticks(20);
  EXPECT_TRUE(visible(*parent, "remove1")) << "frames 23 to 30 and 1 to 13 leave it";
  ticks(10);
  EXPECT_FALSE(visible(*parent, "remove1")) << "hidden again on the next pass";
}

TEST_F(ClipScriptsTest, AScriptWhoseSiblingIsMissingDoesNothing) {
  for (const char* className : {"HairPartsAnimation", "RemoveLayer3Animation"}) {
    SCOPED_TRACE(className);
    SetUp();
    // Ninety frames give both classes room for the frames visited below, which include 9, 60 and
    // 71 of the hair parts and 15 of the removal layer. The sibling "other" shows that a script
    // leaves names it does not know alone.
    auto parent = holder(className, 90, {"other"});
    for (int frame : {9, 15, 60, 71}) script(*parent)->gotoAndStop(frame);
    EXPECT_TRUE(visible(*parent, "other"));
    TearDown();
  }
}

TEST_F(ClipScriptsTest, TheCrashLookEndsOnItsParentsFirstFrame) {
  library->add(clipDef("Crash", 30, {{"art", {key(1, {place(BOX, "")})}}}, {}, "CrashAnimation"));
  // The crash clip exists on frame 3 only, so sending the parent back to frame 1 also takes the
  // crash clip away.
  library->add(clipDef("CarLooks", 3, {{"looks", {key(1, {place(BOX, "")}), key(3, {place("Crash", "crash")})}}}));
  auto car = show<platform::MovieClip>("CarLooks");
  car->gotoAndStop(3);
  platform::childAs<platform::MovieClip>(*car, "crash")->play();
  // Fewer ticks than the crash clip's 30 frames: the parent is sent back before the clip has
  // played to its end.
  ticks(25);
  EXPECT_EQ(car->currentFrame(), 1);
  EXPECT_FALSE(car->isPlaying());
}

TEST_F(ClipScriptsTest, TheHiddenMarkerHidesItself) {
  library->add(clipDef("Marker", 1, {{"art", {key(1, {place(BOX, "")})}}}, {}, "HiddenMarker"));
  auto marker = show("Marker");
  // One tick is allowed before the marker has to be hidden.
  ticks();
  EXPECT_FALSE(marker->visible());
}

TEST_F(ClipScriptsTest, TheHairCareBodyTidiesHairPiecesAwayAsStepsFourAndFiveBegin) {
  const std::vector<std::string> fourth = {"parB", "parL"};
  const std::vector<std::string> fifth = {"par1", "hairLeft", "hairLeft1", "hairRight", "hairRight1"};
  std::vector<platform::Placement> pieces;
  for (const auto& list : {fourth, fifth})
    for (const auto& name : list) pieces.push_back(place(BOX, name));
  // The pieces are placed once, on frame 1, and stay through the six frames, so a piece that turns
  // invisible was hidden by the script and not by the timeline.
  library->add(clipDef("HairBody", 6, {{"pieces", {key(1, pieces)}}}, {}, "FacialBody2"));
  auto body = show<platform::MovieClip>("HairBody");
  body->stop();
  body->gotoAndStop(4);
  for (const auto& name : fourth) EXPECT_FALSE(body->getChildByName(name)->visible()) << name;
  // The second group must still show on frame 4: it is tidied away one step later than the first.
  for (const auto& name : fifth) EXPECT_TRUE(body->getChildByName(name)->visible()) << name;
  body->gotoAndStop(5);
  for (const auto& name : fifth) EXPECT_FALSE(body->getChildByName(name)->visible()) << name;
}

}  // namespace

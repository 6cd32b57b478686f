// Every child name and frame the care screens look up exists in the game's artwork: each care
// screen is built headless from assets/game.xml, and for every tool its column buttons name, the
// body's frame of that step is checked for what the tool uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "care/bubble.h"
#include "care/care_classes.h"
#include "care/care_screen.h"
#include "care/care_tools.h"
#include "care/progress_bar.h"
#include "platform/app/object_path.h"
#include "shell/game_library.h"
#include "shell/pause_overlay.h"
#include "shell/shell_test_support.h"

using namespace odelia;
using namespace shell_test;

namespace {

// One tool of a care screen as toolsOf finds it: its place in the order, its kind, and the full
// name of its button in the steps clip.
struct Tool {
  int step, number;
  ToolKind kind;
  std::string button;
};

// Both tests walk the symbols of class Facial and Haircial, put each screen on the stage, check
// it, and take it off again before the next is built.
class CareArtworkNames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    registerCareClasses();
    // Without the artwork the library is null and the skip keeps the test bodies from running, so
    // they use library without a check of their own.
    library = gameLibrary();
    if (!library) GTEST_SKIP() << "assets/game.xml is not there yet";
  }

  // The failed expectation here does not stop the test and a null screen is returned, so callers
  // assert on the result. A built screen is left on the stage for the caller to remove.
  std::shared_ptr<CareScreen> build(const std::string& symbol) {
    auto screen = library->createAs<CareScreen>(symbol);
    EXPECT_TRUE(screen) << symbol << " is not a care screen";
    if (screen) runtime.stage().addChild(screen);
    return screen;
  }

  // The tools in the order they are used, from the column buttons and the tool buttons.
  static std::vector<Tool> toolsOf(const CareScreen& screen, const std::string& where) {
    // The set sorts by step and then by number, whichever column names the tool, and a tool named
    // in both columns counts once. With l1_1 and l2_1 on the left and r1_2 on the right, the order
    // is 1_1, 1_2, 2_1.
    std::set<std::pair<int, int>> named;
    for (const char* column : {CareScreen::LEFT_COLUMN_TAG, CareScreen::RIGHT_COLUMN_TAG}) {
      auto container = platform::childAs<platform::DisplayObjectContainer>(screen.steps(), column);
      EXPECT_TRUE(container) << where << ": no '" << column << "'";
      if (!container) continue;
      for (const auto& child : container->children()) {
        const std::string& name = child->name();
        EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(child)) << where << ": '" << name << "' is not a button";
        // A good name ends in digit, underscore, digit, and has no other underscore. In "l1_2" the
        // third character from the end gives step 1 and the last gives number 2. Other names fail
        // the test and are left out, so no wrong step is read from them.
        const bool wellNamed = name.size() >= 3 && std::isdigit(name[name.size() - 3]) &&
                               name[name.size() - 2] == '_' && std::isdigit(name.back()) &&
                               name.find('_') == name.size() - 2;
        EXPECT_TRUE(wellNamed) << where << ": column button '" << name << "'";
        if (wellNamed) named.insert({name[name.size() - 3] - '0', name.back() - '0'});
      }
    }
    std::vector<Tool> tools;
    for (const auto& [step, number] : named) {
      const std::string suffix = std::to_string(step) + "_" + std::to_string(number);
      // The column button tells step and number but not the kind, so each kind's tag is tried with
      // the suffix until the steps clip has such a button, for example "moveButton1_2". The first
      // match wins, which gives a pair at most one tool.
      for (const auto& [kind, tag] : CareTool::kinds())
        if (platform::childAs<MovieButton>(screen.steps(), tag + suffix)) {
          tools.push_back({step, number, kind, tag + suffix});
          break;
        }
    }
    return tools;
  }

  void expectChild(const platform::DisplayObjectContainer& parent, const std::string& name, const std::string& where) {
    EXPECT_TRUE(parent.getChildByName(name)) << where << ": no '" << name << "'";
  }
};

TEST_F(CareArtworkNames, EachCareScreenHasItsClipsButtonsAndPauseOverlay) {
  for (const char* className : {"Facial", "Haircial"}) {
    // Guards against an empty pass: if no symbol had the class, the loop would check nothing and
    // still succeed.
    bool found = false;
    for (const auto& symbol : library->symbolNames()) {
      if (library->find(symbol)->className != className) continue;
      found = true;
      auto screen = build(symbol);
      ASSERT_TRUE(screen);
      for (const char* clip :
           {CareScreen::STEPS_TAG, CareScreen::BODY_TAG, CareScreen::MOUSE_TAG, CareScreen::TEXT_TAG})
        EXPECT_TRUE(platform::childAs<platform::MovieClip>(*screen, clip)) << symbol << ": no clip '" << clip << "'";
      for (const char* button : {CareScreen::SKIP_BUTTON, PauseOverlay::PAUSE_BUTTON})
        EXPECT_TRUE(platform::childAs<MovieButton>(*screen, button)) << symbol << ": no button '" << button << "'";
      auto overlay = platform::childAs<platform::DisplayObjectContainer>(*screen, PauseOverlay::PAUSE_POP_UP);
      ASSERT_TRUE(overlay) << symbol;
      auto panel = platform::childAs<platform::DisplayObjectContainer>(*overlay, PauseOverlay::POP_UP);
      ASSERT_TRUE(panel) << symbol;
      for (const char* button :
           {PauseOverlay::RESUME_BUTTON, PauseOverlay::MORE_GAMES_BUTTON, PauseOverlay::LOGO_BUTTON})
        EXPECT_TRUE(platform::childAs<MovieButton>(*panel, button)) << symbol << ": no '" << button << "'";
      // Compares both ways: the button must be there on Haircial and must be missing on Facial.
      EXPECT_EQ(bool(panel->getChildByName(PauseOverlay::FACEBOOK_BUTTON)), std::string(className) == "Haircial")
          << symbol << ": the social button belongs to the hair care only";
      runtime.stage().removeChild(screen.get());
    }
    EXPECT_TRUE(found) << "no symbol of class " << className;
  }
  auto bar = library->createAs<ProgressBar>("ProgressBar");
  ASSERT_TRUE(bar) << "no ProgressBar symbol of its class";
  EXPECT_TRUE(bar->getChildByName(ProgressBar::MASK_TAG)) << "the bar has no '" << ProgressBar::MASK_TAG << "'";
  EXPECT_TRUE(library->createAs<Bubble>("Bubble")) << "no Bubble symbol of its class";
}

// For every tool: its hint, its cursor frame, its instruction frame, and in the body's frame of
// its step the zones, items, hair pieces, foam, animation and star spot it uses, with zones that
// the pointer can reach.
TEST_F(CareArtworkNames, EveryToolFindsWhatItUsesOnItsStep) {
  for (const char* className : {"Facial", "Haircial"}) {
    for (const auto& symbol : library->symbolNames()) {
      if (library->find(symbol)->className != className) continue;
      auto screen = build(symbol);
      ASSERT_TRUE(screen);
      const auto& rules = screen->rules();
      const auto tools = toolsOf(*screen, symbol);
      // An empty list would skip all the checks of the loop below, so it ends the test here.
      ASSERT_FALSE(tools.empty()) << symbol << ": no tools";
      auto& steps = screen->steps();
      auto& body = screen->body();
      auto text = platform::childAs<platform::MovieClip>(*screen, CareScreen::TEXT_TAG);
      // These two carry over from tool to tool, so they rely on the order toolsOf gives. The
      // cursor frame goes up before it is used, which gives the first pointer tool frame 2.
      int cursorFrame = 1;
      bool foamMade = false;
      for (const Tool& tool : tools) {
        const std::string where = symbol + " " + tool.button;
        // The first tool of a step has the step's own hint; the tools after it share one hint,
        // named by the screen's rules.
        expectChild(steps, tool.number == 1 ? "hint" + std::to_string(tool.step) : "hint" + rules.laterToolHint, where);
        // Neighbouring steps can share a frame: step 1 tool 2 gives 1 + 2 - 1 = 2, and step 2 tool
        // 1 gives 2 + 1 - 1 = 2. Step 3 tool 1 gives 3 + 1 = 4. From step 4 on, the screen's own
        // shift is added.
        const int instruction = tool.step < 3    ? tool.step + tool.number - 1
                                : tool.step == 3 ? tool.step + tool.number
                                                 : tool.step + tool.number + rules.instructionShiftFromStep4;
        EXPECT_LE(instruction, text->totalFrames()) << where << ": instruction frame";
        // The zones and items below are looked up on the frame shown, so the body must stand on
        // the tool's step first.
        body.gotoAndStop(tool.step);
        EXPECT_EQ(body.currentFrame(), tool.step) << where;
        // Zones are numbered from 1 without gaps; the count stops at the first number that is
        // missing.
        int zones = 0;
        while (body.getChildByName(CareScreen::ZONE_TAG + std::to_string(zones + 1))) ++zones;
        const auto item = [](int i) { return std::string(CareScreen::ITEM_TAG) + std::to_string(i); };
        // An animation tool takes no cursor frame and needs no zones, so it must not move the
        // cursor count on.
        const bool pointerTool = tool.kind != ToolKind::ANIMATION;
        if (pointerTool) {
          ++cursorFrame;
          EXPECT_GE(zones, 1) << where << ": no zones";
          for (const char* hint : {"hintMove", "hint"}) expectChild(steps, hint, where);
          for (int i = 1; i <= (tool.kind == ToolKind::CLEAR_BUBBLE ? 1 : zones); ++i)
            EXPECT_TRUE(platform::pointOnObject(runtime.input(),
                                                *body.getChildByName(CareScreen::ZONE_TAG + std::to_string(i))))
                << where << ": the pointer cannot reach zone " << i;
        }
        switch (tool.kind) {
          case ToolKind::MOVE:
            for (int i = 1; i <= zones; ++i) expectChild(body, item(i), where);
            // The extra piece is wanted on step 4 alone, and just on a screen whose rules ask for
            // it.
            if (rules.moveFadesRemove4 && tool.step == 4) expectChild(body, "remove4", where);
            // The steps listed in the rules do without "hint_1"; a move tool on another step needs
            // it.
            if (std::find(rules.plainHintSteps.begin(), rules.plainHintSteps.end(), tool.step) ==
                rules.plainHintSteps.end())
              expectChild(steps, "hint_1", where);
            break;
          case ToolKind::SHOWER:
            for (int i = 1; i <= zones; ++i) {
              expectChild(body, item(i), where);
              expectChild(body, "hair" + std::to_string(i), where);
            }
            if (!rules.showerAlsoRaises.empty()) expectChild(body, rules.showerAlsoRaises, where);
            break;
          case ToolKind::BLOW: {
            for (const char* piece : {"hairLeft", "hairLeft1", "hairRight", "hairRight1"})
              expectChild(body, piece, where);
            for (const auto& piece : rules.blowEndShows) expectChild(body, piece, where);
            auto& cursor = screen->cursor();
            // The count already includes this tool, so this is the dryer's own frame. Its first
            // child must be a clip of two frames or more.
            cursor.gotoAndStop(cursorFrame);
            auto picture =
                cursor.numChildren() ? std::dynamic_pointer_cast<platform::MovieClip>(cursor.getChildAt(0)) : nullptr;
            EXPECT_TRUE(picture && picture->totalFrames() >= 2) << where << ": the dryer's picture blows both ways";
            break;
          }
          case ToolKind::BUBBLE:
            EXPECT_TRUE(platform::childAs<platform::DisplayObjectContainer>(body, CareTool::BUBBLE_ZONE_TAG)) << where;
            expectChild(body, CareScreen::STAR_SPOT_TAG, where);
            // Remembered for a later CLEAR_BUBBLE tool, which has nothing to clear unless a bubble
            // tool came earlier in the order.
            foamMade = true;
            break;
          case ToolKind::ANIMATION: {
            auto animation =
                platform::childAs<platform::MovieClip>(body, CareScreen::ANIMATION_TAG + std::to_string(tool.step));
            // A clip of a single frame would have nothing to play.
            EXPECT_TRUE(animation && animation->totalFrames() > 1) << where << ": no animation of the step";
            expectChild(body, CareScreen::STAR_SPOT_TAG, where);
            break;
          }
          case ToolKind::CLEAR_MOVE: expectChild(body, item(1), where); break;
          case ToolKind::CLEAR_BUBBLE:
            EXPECT_TRUE(foamMade) << where << ": no bubble tool made foam before";
            expectChild(body, CareScreen::STAR_SPOT_TAG, where);
            break;
        }
      }
      // With three pointer tools the count ends at 4, so the cursor needs at least four frames.
      EXPECT_GE(screen->cursor().totalFrames(), cursorFrame) << symbol << ": a cursor frame for every pointer tool";
      // Starts at 2 because frame 1 belongs to no tool.
      for (int frame = 2; frame <= cursorFrame; ++frame) {
        screen->cursor().gotoAndStop(frame);
        EXPECT_GT(screen->cursor().numChildren(), 0) << symbol << ": cursor frame " << frame << " has no picture";
      }
      runtime.stage().removeChild(screen.get());
    }
  }
}

}  // namespace

#pragma once
// What the care tests share: a care screen built in code from a short description (its column
// buttons, tool buttons and body frames), standing on a game clip with a plain transition, and
// driven tick by tick through the real input path.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "care/care_classes.h"
#include "care/care_screen.h"
#include "care/care_tools.h"
#include "care/progress_bar.h"
#include "care/stea.h"
#include "core/input.h"
#include "shell/game.h"
#include "shell/shell_test_support.h"
#include "shell/transition.h"

namespace care_test {

using platform::Layer;
using platform::Placement;
using shell_test::clipDef;
using shell_test::key;
using shell_test::place;
using testing_support::boxDef;

// The zones of a body frame sit side by side, ZONE_SIZE wide, from ZONE_X.
constexpr double ZONE_X = 300, ZONE_Y = 330, ZONE_SIZE = 100, ZONE_GAP = 10;
constexpr platform::Point STAR_SPOT{420, 150};
// A place on the stage over nothing the tools listen to.
constexpr platform::Point AWAY{780, 20};

// One step of the body: its zones ("nZone1".., each with "item<i>" and "hair<i>" under it) and
// any other children, by name (clips that can be faded, hidden and played).
struct BodyFrame {
  int zones = 1;
  std::vector<std::string> extras{};
};

struct CareArt {
  std::string screenClass = "Facial";
  std::vector<std::string> left{};  // column buttons, in child order
  std::vector<std::string> right{};
  std::vector<std::string> tools{};  // tool buttons of the steps clip
  std::vector<BodyFrame> frames{};   // frame n is step n
  bool socialButton = false;
};

// The plain transition, keeping the tags it was asked for.
class LoggedTransition : public odelia::Transition {
 public:
  static inline std::vector<std::string> asked;
  void startAnimation(const std::string& tag, std::optional<int> variant = std::nullopt) override {
    asked.push_back(tag);
    Transition::startAnimation(tag, variant);
  }
};

inline platform::Point zoneCentre(int zone) { return {ZONE_X + (zone - 1) * (ZONE_SIZE + ZONE_GAP), ZONE_Y}; }

class CareTest : public shell_test::ShellTest {
 protected:
  static constexpr int BODY_FRAMES = 12;
  static constexpr int ANIMATION_FRAMES = 10;

  void SetUp() override {
    ShellTest::SetUp();
    odelia::registerCareClasses();
    platform::ClassRegistry::instance().define<LoggedTransition>("LoggedTransition");
    LoggedTransition::asked.clear();
    addShared();
    root = makeRoot();
    runtime.stage().addChild(root);
    odelia::Input::initialize(runtime.stagePtr(), false);
  }

  // Builds the screen of the description and shows it on the game clip.
  std::shared_ptr<odelia::CareScreen> start(const CareArt& art) {
    addScreen(art);
    const std::string label = art.screenClass;
    game = library->createAs<odelia::Game>("TestGame");
    root->addChild(game);
    root->addChild(library->create("TestTransition"));
    game->gotoAndStop(label);
    ticks();
    moveTo(AWAY);
    return screen();
  }

  std::shared_ptr<odelia::CareScreen> screen() const {
    for (const auto& child : game->children())
      if (auto found = std::dynamic_pointer_cast<odelia::CareScreen>(child)) return found;
    return nullptr;
  }
  std::string label() const { return game->currentLabel(); }
  platform::MovieClip& body() const { return screen()->body(); }
  platform::MovieClip& steps() const { return screen()->steps(); }
  std::shared_ptr<platform::DisplayObject> bodyChild(const std::string& name) const {
    return body().getChildByName(name);
  }
  std::shared_ptr<platform::DisplayObject> stepsChild(const std::string& name) const {
    return steps().getChildByName(name);
  }
  double alphaOf(const std::string& bodyChildName) const {
    auto child = bodyChild(bodyChildName);
    EXPECT_TRUE(child) << "no '" << bodyChildName << "' on the body's frame " << body().currentFrame();
    return child ? child->alpha() : -1;
  }
  bool shown(const std::string& stepsChildName) const {
    auto child = stepsChild(stepsChildName);
    return child && child->visible();
  }
  void keyDown(char letter) { keyEvent(platform::InputEvent::Kind::KeyDown, letter); }
  void keyUp(char letter) { keyEvent(platform::InputEvent::Kind::KeyUp, letter); }
  // The star bursts on the screen now, by scale.
  std::vector<double> starScales() const {
    std::vector<double> scales;
    for (const auto& child : screen()->children())
      if (std::dynamic_pointer_cast<odelia::Stea>(child)) scales.push_back(child->scaleX());
    return scales;
  }
  bool cursorShown() { return screen()->cursor().visible() && !runtime.stage().systemPointerVisible(); }
  std::shared_ptr<odelia::MovieButton> toolButton(const std::string& name) const {
    return platform::childAs<odelia::MovieButton>(steps(), name);
  }
  void pressTool(const std::string& name) {
    auto button = toolButton(name);
    ASSERT_TRUE(button) << "no tool button '" << name << "'";
    click(*button);
    away();
  }
  void away() {
    moveTo(AWAY);
    overZone_ = 0;
  }

  // Exactly `moves` pointer moves over the zone, through the real input path: the pointer comes
  // in from straight above (one move over the zone), then goes to and fro inside it (two moves a
  // tick); an odd move goes out and comes in again.
  void rub(int zone, int moves) {
    if (moves <= 0) return;
    if (overZone_ != zone) {
      comeIn(zone);
      --moves;
    }
    const platform::Point centre = zoneCentre(zone);
    for (int i = 0; i < moves / 2; ++i) {
      wiggle_ = -wiggle_;
      moveTo({centre.x + wiggle_, centre.y});
    }
    if (moves % 2) comeIn(zone);
  }
  // Rubs the zone until the condition holds, at most `most` moves; returns the moves it took.
  template <class Condition>
  int rubUntil(int zone, Condition done, int most = 2000) {
    int moves = 0;
    for (; moves < most && !done(); moves += 2) rub(zone, 2);
    return moves;
  }

  std::shared_ptr<shell_test::CountingRoot> root;
  std::shared_ptr<odelia::Game> game;

 private:
  void keyEvent(platform::InputEvent::Kind kind, char letter) {
    runtime.input().queue(platform::InputEvent::key(kind, *odelia::Input::keyCode(std::string(1, letter))));
  }
  void comeIn(int zone) {
    const platform::Point centre = zoneCentre(zone);
    moveTo({centre.x, centre.y - 280});
    moveTo(centre);
    overZone_ = zone;
  }

  double wiggle_ = 10;
  int overZone_ = 0;
  void addShared() {
    library->add(boxDef("ZoneArt", {-ZONE_SIZE / 2, -ZONE_SIZE / 2, ZONE_SIZE, ZONE_SIZE}));
    library->add(boxDef("BarArt", {0, 0, 200, 12}));
    library->add(oneFrame("Part", {place(shell_test::BOX, "")}));
    library->add(oneFrame("Zone", {place("ZoneArt", "")}));
    library->add(oneFrame("ProgressBar", {place("BarArt", odelia::ProgressBar::MASK_TAG)}, "ProgressBar"));
    library->add(oneFrame("Bubble", {place(shell_test::BOX, "")}, "Bubble"));
    library->add(oneFrame("Stea", {place(shell_test::BOX, "")}, "Stea", 25));
    library->add(oneFrame("Animation", {place(shell_test::BOX, "")}, "", ANIMATION_FRAMES));
    library->add(oneFrame("Hint", {place(shell_test::BOX, "")}, "", 5));
    library->add(oneFrame("Instruction", {}, "", 30));
    library->add(oneFrame("CursorPicture", {place(shell_test::BOX, "")}, "", 2));
    library->add(oneFrame("Cursor", {place("CursorPicture", "picture")}, "", 10));
  }

  static platform::SymbolDef oneFrame(const std::string& name, std::vector<Placement> placements,
                                      const std::string& className = "", int frames = 1) {
    return clipDef(name, frames, {{"content", {key(1, std::move(placements))}}}, {}, className);
  }

  static std::vector<Placement> bodyFrame(const BodyFrame& frame) {
    std::vector<Placement> parts = {place("Part", odelia::CareScreen::STAR_SPOT_TAG, STAR_SPOT.x, STAR_SPOT.y)};
    for (const auto& name : frame.extras) {
      const bool animation = name.find(odelia::CareScreen::ANIMATION_TAG) != std::string::npos;
      parts.push_back(place(animation ? "Animation" : "Part", name, 420, 200));
    }
    for (int i = 1; i <= frame.zones; ++i) {
      const auto at = zoneCentre(i);
      parts.push_back(place("Part", "item" + std::to_string(i), at.x, at.y - 80));
      parts.push_back(place("Part", "hair" + std::to_string(i), at.x, at.y - 120));
    }
    for (int i = 1; i <= frame.zones; ++i) {
      const auto at = zoneCentre(i);
      parts.push_back(place("Zone", "nZone" + std::to_string(i), at.x, at.y));
    }
    return parts;
  }

  void addScreen(const CareArt& art) {
    std::vector<platform::Keyframe> frames;
    for (size_t i = 0; i < art.frames.size(); ++i) frames.push_back(key(int(i) + 1, bodyFrame(art.frames[i])));
    frames.push_back(key(int(art.frames.size()) + 1, bodyFrame({.zones = 0})));
    library->add(clipDef("Body", BODY_FRAMES, {{"parts", frames}}));

    const auto column = [&](const std::string& name, const std::vector<std::string>& buttons) {
      std::vector<Placement> placed;
      for (const auto& button : buttons) placed.push_back(place("MovieButton", button));
      library->add(oneFrame(name, placed));
    };
    column("LeftColumn", art.left);
    column("RightColumn", art.right);
    std::vector<Placement> steps = {place("LeftColumn", odelia::CareScreen::LEFT_COLUMN_TAG, 250, 0),
                                    place("RightColumn", odelia::CareScreen::RIGHT_COLUMN_TAG, -200, 0)};
    for (size_t i = 0; i < art.tools.size(); ++i)
      steps.push_back(place("MovieButton", art.tools[i], 700 - 50.0 * double(i / 8), 80 + 50.0 * double(i % 8)));
    for (const char* hint :
         {"hint", "hint1", "hint2", "hint3", "hint4", "hint5", "hint6", "hint7", "hintMove", "hint_1"})
      steps.push_back(place("Hint", hint, 100, 560));
    library->add(oneFrame("Steps", steps));

    std::vector<Placement> popUp = {place("MovieButton", "resumeButton", 400, 0),
                                    place("MovieButton", "moreGamesButton", 340, 0),
                                    place("MovieButton", "logoButton", 460, 0)};
    if (art.socialButton) popUp.push_back(place("MovieButton", "facebookButton", 520, 0));
    library->add(oneFrame("PausePanel", popUp));
    library->add(oneFrame("PauseOverlay", {place("PausePanel", "popUp")}));
    library->add(oneFrame(
        "CareScreen" + art.screenClass,
        {place("Body", odelia::CareScreen::BODY_TAG), place("Steps", odelia::CareScreen::STEPS_TAG),
         place("Instruction", odelia::CareScreen::TEXT_TAG),
         place("MovieButton", odelia::CareScreen::SKIP_BUTTON, 740, 560), place("MovieButton", "pauseButton", 740, 40),
         place("Cursor", odelia::CareScreen::MOUSE_TAG), place("PauseOverlay", "pausePopUp")},
        art.screenClass));

    const std::vector<std::string> labels = {"Facial", "HiddenObjects2", "Haircial", "Makeover"};
    std::vector<platform::Keyframe> keys;
    std::vector<platform::FrameLabel> marks;
    for (size_t i = 0; i < labels.size(); ++i) {
      const int frame = int(i) + 1;
      std::string symbol = labels[i] == art.screenClass ? "CareScreen" + art.screenClass : "Screen_" + labels[i];
      if (!library->find(symbol)) library->add(clipDef(symbol, 1, {}, {}, "MenuPanel"));
      marks.push_back({labels[i], frame});
      keys.push_back(key(frame, {place(symbol, "screen")}));
    }
    library->add(clipDef("TestGame", int(labels.size()), {{"screens", keys}}, marks, "Game"));
    library->add(clipDef("TestTransition", 1, {}, {}, "LoggedTransition"));
  }
};

}  // namespace care_test

#pragma once
// What the dress-up tests share: a small dress-up library made in code (a body with its twenty
// categories, companions and colour layers, a paint zone on body frame 6, wardrobe and flower
// shop screens with pages of buttons, a final screen), a game clip with the labels the screens
// move between and a plain transition, driven tick by tick through the real input path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "shell/game.h"
#include "shell/shell_test_support.h"
#include "shell/transition.h"
#include "snapshot/camera_class.h"

namespace dressup_test {

using platform::Layer;
using platform::Placement;
using shell_test::clipDef;
using shell_test::key;
using shell_test::place;

// Frame counts: every category has 20 items and colour layers 5 colours, except the whole dress
// (6 items) and its companion beneath (9 frames), so that "the frame count of cat10" differs
// from the last frame of "under10".
constexpr int ITEMS = 20;
constexpr int COLOURS = 5;
constexpr int WHOLE_ITEMS = 6;
constexpr int WHOLE_UNDER_FRAMES = 9;
constexpr int PAGES = 20;
constexpr int PAINT_PAGE = 6;  // body frame and screen page with the paint zone
constexpr int PAINT_CATEGORY = 6;
constexpr int SUB_CATEGORY = 5;  // has both companions
constexpr int PRINT_PAGE = 18, END_PAGE = 19;

// The snapshot service as the desktop one moves its clip: "PrintFrame" during the capture,
// "EndFrame" after it. Counts the calls.
class StepCamera : public odelia::CameraClass {
 public:
  void print(platform::MovieClip& clip) override { capture(clip, prints); }
  void save(platform::MovieClip& clip) override { capture(clip, saves); }
  static inline int prints = 0;
  static inline int saves = 0;
  static inline std::string labelDuringCapture;

 private:
  void capture(platform::MovieClip& clip, int& count) {
    ++count;
    CameraClass::print(clip);
    clip.gotoAndStop(PRINT_FRAME);
    labelDuringCapture = clip.currentLabel();
    clip.gotoAndStop(END_FRAME);
  }
};

inline Placement hidden(Placement placement) {
  placement.visible = false;
  return placement;
}

inline std::string named(const std::string& tag, int n) { return tag + std::to_string(n); }

// A category layer: one item per frame and its colour layer as first child.
inline void addLayerSymbols(platform::SymbolLibrary& library) {
  library.add(clipDef("ColourLayer", COLOURS, {}));
  for (const auto& [name, frames] : {std::pair{"Layer", ITEMS}, std::pair{"WholeLayer", WHOLE_ITEMS},
                                     std::pair{"WholeUnder", WHOLE_UNDER_FRAMES}})
    library.add(clipDef(name, frames, {{"colour", {key(1, {place("ColourLayer", "colour")})}}}));
  library.add(clipDef("PaintZone", 1, {{"art", {key(1, {place(shell_test::BOX, "")})}}}, {},
                      odelia::Makeover::CATEGORY_ZONE_CLASS));
}

// A body with "cat0".."cat19" (or up to `lastCategory`), the companions "under5", "over5",
// "under7", "under10", "under14", and the paint zone at `zone` on frame PAINT_PAGE only.
inline platform::SymbolDef bodyDef(const std::string& name, platform::Point zone, int lastCategory = 19) {
  std::vector<Placement> layers;
  for (int n = 0; n <= lastCategory; ++n) layers.push_back(place(n == 10 ? "WholeLayer" : "Layer", named("cat", n)));
  for (const auto& [layer, symbol] : {std::pair{"under5", "Layer"}, std::pair{"over5", "Layer"},
                                      std::pair{"under7", "Layer"}, std::pair{"under10", "WholeUnder"},
                                      std::pair{"under14", "Layer"}})
    layers.push_back(place(symbol, layer));
  return clipDef(name, PAGES,
                 {{"look", {key(1, layers)}},
                  {"zone", {key(1, {}), key(PAINT_PAGE, {place("PaintZone", "catZone", zone.x, zone.y)}),
                            key(PAINT_PAGE + 1, {})}}});
}

inline Placement button(const std::string& name, double x, double y) { return place("MovieButton", name, x, y); }

// A dress-up screen: page buttons, "done" and "help" on every page, the pages' own buttons on
// theirs, and print, save and replay on its start page and "EndFrame".
inline platform::SymbolDef dressupScreenDef(const std::string& name, const std::string& className,
                                            const std::string& body, platform::Point bodyAt, bool cursor) {
  std::vector<Placement> always = {place(body, "myBody", bodyAt.x, bodyAt.y), place("Panel", "panel", -182, 300),
                                   button("done", 740, 560), button("help", 690, 560),
                                   hidden(place("Tutorial", "tutorial", 400, 300)), button("pauseButton", 760, 40),
                                   place("PausePopUp", "pausePopUp")};
  for (int n = 1; n <= 5; ++n) always.push_back(button(named("frame", n), 40.0 + 50 * n, 560));
  if (cursor) always.push_back(place("Cursor", "mouseReplacer"));
  const auto arrowsM = [] { return std::vector<Placement>{button("prevButtonM", 340, 500), button("nextButtonM", 400, 500)}; };
  const auto captureButtons = [] {
    return std::vector<Placement>{button("replay_button", 500, 500), button("print_button", 560, 500),
                                  button("save_button", 620, 500)};
  };
  std::vector<Placement> page2 = arrowsM();
  for (const Placement& p : {button("cat10_2", 400, 100), button("cat10_3", 460, 100), button("cat8_3", 400, 160),
                             button("cat9_4", 460, 160), button(named("sub", SUB_CATEGORY) + "_10_2", 400, 220), button("sub10_10_4", 460, 220),
                             place("Highlight", "highlight1", 520, 100)})
    page2.push_back(p);
  std::vector<Placement> paintPage = arrowsM();
  paintPage.push_back(button(named("cat", PAINT_CATEGORY) + "_4", 40, 100));
  paintPage.push_back(button(named("cat", PAINT_CATEGORY) + "_2", 40, 160));
  const std::vector<Placement> arrowsA = {button("prevButtonA", 340, 500), button("nextButtonA", 400, 500)};
  std::vector<platform::Keyframe> pages = {key(1, captureButtons()), key(2, page2)};
  for (int frame = 3; frame <= 7; ++frame) pages.push_back(key(frame, frame == PAINT_PAGE ? paintPage : arrowsM()));
  pages.push_back(key(8, {}));
  pages.push_back(key(12, {button("color3", 400, 100), button("color4", 460, 100), button("close", 520, 100)}));
  pages.push_back(key(13, {}));
  pages.push_back(key(14, arrowsA));
  pages.push_back(key(15, arrowsA));
  pages.push_back(key(16, arrowsA));
  pages.push_back(key(17, {}));
  pages.push_back(key(END_PAGE, captureButtons()));
  pages.push_back(key(END_PAGE + 1, {}));
  return clipDef(name, PAGES, {{"main", {key(1, always)}}, {"page", pages}},
                 {{"PrintFrame", PRINT_PAGE}, {"EndFrame", END_PAGE}}, className);
}

inline void addScreens(platform::SymbolLibrary& library) {
  library.add(clipDef("Panel", 1, {{"art", {key(1, {place(shell_test::BOX, "")})}}}));
  library.add(clipDef("Tutorial", 1, {}));
  library.add(clipDef("Highlight", 1, {{"art", {key(1, {place(shell_test::BOX, "")})}}}));
  library.add(clipDef("Cursor", PAGES, {{"art", {key(1, {place(shell_test::BOX, "")})}}}));
  library.add(clipDef("PopUp", 1,
                      {{"buttons", {key(1, {button("resumeButton", 300, 0), button("moreGamesButton", 360, 0),
                                            button("logoButton", 420, 0)})}}}));
  library.add(clipDef("PausePopUp", 1, {{"panel", {key(1, {place("PopUp", "popUp")})}}}));
  // The wardrobe's body stands and zooms as the game's does; the flower shop's zone stays on
  // screen at its smaller zoom.
  library.add(bodyDef("WardrobeBody", {666, 107}));
  library.add(bodyDef("FlowerBody", {300, 150}));
  library.add(dressupScreenDef("TestMakeover", "Makeover", "WardrobeBody", {-166, 80}, true));
  library.add(dressupScreenDef("TestFlowerShop", "FlowerShop", "FlowerBody", {0, 0}, false));
  library.add(bodyDef("FinalBody", {0, 0}, 20));
  const std::vector<Placement> finalButtons = {button("replayButton", 100, 560), button("saveButton", 160, 560),
                                               button("printButton", 220, 560), button("moreGamesButton", 280, 560)};
  library.add(clipDef("TestFinal", 3,
                      {{"body", {key(1, {place("FinalBody", "myBody", 0, 0)})}},
                       {"buttons", {key(1, finalButtons), key(2, {}), key(3, finalButtons)}}},
                      {{"PrintFrame", 2}, {"EndFrame", 3}}, "EndScreenFinal"));
}

// The game clip: the title, the wardrobe, the flower shop, the race and the final screen.
inline void addGame(platform::SymbolLibrary& library) {
  const std::vector<std::pair<std::string, std::string>> screens = {
      {"Titlescreen", "Screen_Titlescreen"}, {"Makeover", "TestMakeover"}, {"FlowerShop", "TestFlowerShop"},
      {"RaceGame", "Screen_RaceGame"},       {"FinalEndScreen", "TestFinal"}};
  library.add(clipDef("Screen_Titlescreen", 1, {}, {}, "MenuPanel"));
  library.add(clipDef("Screen_RaceGame", 1, {}, {}, "MenuPanel"));
  std::vector<platform::Keyframe> keys;
  std::vector<platform::FrameLabel> labels;
  for (size_t i = 0; i < screens.size(); ++i) {
    const int frame = static_cast<int>(i) + 1;
    labels.push_back({screens[i].first, frame});
    keys.push_back(key(frame, {place(screens[i].second, "screen")}));
  }
  library.add(clipDef("TestGame", static_cast<int>(screens.size()), {{"screens", keys}}, labels, "Game"));
  library.add(clipDef("TestTransition", 1, {}, {}, "PlainTransition"));
}

class DressupTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::ClassRegistry::instance().define<odelia::Transition>("PlainTransition");
    odelia::CameraClass::setClassType<StepCamera>();
    StepCamera::prints = StepCamera::saves = 0;
    addLayerSymbols(*library);
    addScreens(*library);
    addGame(*library);
    root = makeRoot(rootVersion());
    runtime.stage().addChild(root);
    game = library->createAs<odelia::Game>("TestGame");
    root->addChild(game);
    root->addChild(library->create("TestTransition"));
    odelia::Input::initialize(runtime.stagePtr(), false);
  }
  virtual std::string rootVersion() const { return odelia::BaseMain::FLASH_VERSION; }

  // Shows the screen of the label and lets it build.
  void open(const std::string& label) {
    game->gotoAndStop(label);
    ticks(2);
  }
  template <class T = odelia::Makeover>
  std::shared_ptr<T> screen() const {
    return platform::childAs<T>(*game, "screen");
  }
  std::shared_ptr<platform::MovieClip> body() const { return platform::childAs<platform::MovieClip>(*screen<odelia::MenuPanel>(), "myBody"); }
  std::shared_ptr<platform::MovieClip> layer(const std::string& name) const {
    auto found = platform::childAs<platform::MovieClip>(*body(), name);
    EXPECT_TRUE(found) << name;
    return found;
  }
  int frameOf(const std::string& name) const {
    auto found = layer(name);
    return found ? found->currentFrame() : -1;
  }
  int colourOf(const std::string& name) const {
    auto found = layer(name);
    return found ? platform::childAs<platform::MovieClip>(*found, "colour")->currentFrame() : -1;
  }
  // Presses the screen's button of that name and lets a page change run its course.
  void pressButton(const std::string& name, double settle = 1.1) {
    auto target = screen<odelia::MenuPanel>()->getChildByName(name);
    ASSERT_TRUE(target) << "no '" << name << "' on frame " << screen<odelia::MenuPanel>()->currentFrame();
    click(*target);
    seconds(settle);
  }
  // Opens the page of page button n, the panel's slide and the buttons' change included.
  void openPage(int n) { pressButton(named("frame", n), 1.7); }

  std::shared_ptr<shell_test::CountingRoot> root;
  std::shared_ptr<odelia::Game> game;
};

}  // namespace dressup_test

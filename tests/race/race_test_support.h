#pragma once
// What the race tests share: a small race library made in code (a world with its strips, the
// cars, the pickups, the race screen and its pause menu), a game clip with the labels the race
// moves between and a plain transition, driven tick by tick through the real input path.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "platform/app/input_event.h"
#include "platform/os/random.h"
#include "race/background.h"
#include "race/player.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game.h"
#include "shell/shell_test_support.h"
#include "shell/transition.h"
#include "support/race_access.h"

namespace race_test {

using platform::Layer;
using platform::Placement;
using shell_test::clipDef;
using shell_test::key;
using shell_test::place;
using testing_support::boxDef;

constexpr uint32_t SEED = 20240611;
constexpr unsigned UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, KEY_P = 80;
// Where the artwork puts the stop clips and the clips shown with them, on the near strip.
constexpr double STOP_CLIP_X = 2610;
constexpr double SECOND_CLIP_X = 2300;

// The game clip's quest counts as if those items had been collected in this race.
inline void setCollected(odelia::Game& game, const std::array<int, 5>& counts) {
  game.clearQuestItems();
  for (int type = 1; type < 5; ++type)
    for (int i = 0; i < counts[static_cast<size_t>(type)]; ++i) game.collectQuestItem(type);
}

inline Placement invisible(Placement placement) {
  placement.alpha = 0;
  return placement;
}

inline platform::SymbolDef textDef(const std::string& name) {
  platform::SymbolDef def;
  def.name = name;
  def.kind = platform::SymbolKind::Text;
  def.textWidth = 80;
  return def;
}

// A clip of one layer placing the symbols in order on frame 1.
inline platform::SymbolDef oneFrame(const std::string& name, std::vector<Placement> placements,
                                    const std::string& className = "", int frames = 1) {
  return clipDef(name, frames, {{"content", {key(1, std::move(placements))}}}, {}, className);
}

// Cars drawn as the artwork draws them: ground line at y 285, centred on x 0.
inline void addVehicles(platform::SymbolLibrary& library) {
  library.add(boxDef("CarBody", {-95, 160, 190, 125}));
  library.add(boxDef("CarHitZone", {-85, 212, 170, 73}));
  library.add(boxDef("WheelArt", {-16, -16, 32, 32}));
  library.add(oneFrame("RaceWheel", {place("WheelArt", "")}, "Wheel"));
  const std::vector<Layer> car = {
      {"body", {key(1, {place("CarBody", "")})}},
      {"wheels", {key(1, {place("RaceWheel", "wheelBack", -60, 262), place("RaceWheel", "wheelFront", 60, 262)})}},
      {"zone", {key(1, {invisible(place("CarHitZone", "carHitZone"))})}}};
  library.add(clipDef("Player", 1, car, {}, "Player"));
  library.add(clipDef("EnemyCar", 6, car, {}, "EnemyCar"));
  library.add(boxDef("CoinArt", {-22, 223, 44, 44}));
  library.add(oneFrame("Coin", {place("CoinArt", "")}, "Coin"));
  library.add(clipDef("QitemMark", 5, {}));
  library.add(boxDef("ItemArt", {-32, 192, 64, 80}));
  library.add(clipDef("Qitem", 4,
                      {{"mark", {key(1, {place("QitemMark", "type")})}}, {"art", {key(1, {place("ItemArt", "")})}}}, {},
                      "Qitem"));
}

// The world: sky, hills, town with its ten destinations, road base, road, dynamic layer.
inline void addWorld(platform::SymbolLibrary& library) {
  library.add(boxDef("StripArt", {0, 0, 700, 100}));
  library.add(boxDef("BuildingArt", {0, -200, 510, 200}));
  library.add(oneFrame("Building", {place("BuildingArt", "")}));
  for (const auto& [name, cls] : {std::pair{"RaceSky", "BackgroundBack"}, std::pair{"RaceHills", "BackgroundBack"},
                                  std::pair{"RaceRoadBase", "Road"}, std::pair{"RaceRoad", "Road"}})
    library.add(oneFrame(name, {place("StripArt", "")}, cls));
  std::vector<Placement> town = {place("StripArt", "")};
  for (int i = 0; i < odelia::Background::DESTINATIONS; ++i)
    town.push_back(place("Building", odelia::Background::DESTINATION_NAMES[i],
                         i < odelia::Background::SECOND_OFFSET ? STOP_CLIP_X : SECOND_CLIP_X, 210));
  library.add(oneFrame("RaceTown", town, "BackgroundFront"));
  library.add(clipDef("RaceDynamicLayer", 1, {}));
  library.add(
      oneFrame("WorldGame",
               {place("RaceSky", "bgb2"), place("RaceHills", "bgb1"), place("RaceTown", "bgf1"),
                place("RaceRoadBase", "road2"), place("RaceRoad", "road1"), place("RaceDynamicLayer", "DynamicLayer")},
               "WorldGame"));
}

// The race screen, its popups and the pause menu; buttons 40 x 40 round their origins.
inline void addScreen(platform::SymbolLibrary& library) {
  library.add(boxDef("Backdrop", {0, 0, 800, 600}));
  library.add(boxDef("BarArt", {-150, -10, 300, 20}));
  library.add(oneFrame("ProgressBar", {place("BarArt", "distanceBar"), place("Box", "miniOdelia")}));
  library.add(oneFrame("QuestIcon", {place("Box", "")}, "", 5));
  library.add(textDef("CountText"));
  library.add(oneFrame("PiggyBank", {place("Box", "")}, "Piggie"));
  library.add(oneFrame("HintPanel", {place("MovieButton", "resumeHint", 400, 450)}));
  library.add(oneFrame("Hint", {place("Backdrop", ""), place("HintPanel", "popPop")}));
  library.add(oneFrame("Tutorial", {place("Backdrop", ""), place("MovieButton", "continueButton", 400, 450)}));
  library.add(oneFrame("FailPanel", {place("Backdrop", ""), place("MovieButton", "resetButton", 350, 400),
                                     place("MovieButton", "logo_button", 450, 400)}));
  library.add(clipDef("EmptyClip", 1, {}));
  std::vector<Placement> screen = {place("ProgressBar", "progressBar", 400, 580), place("Box", "holder", 100, 30)};
  for (int i = 1; i <= 4; ++i) {
    screen.push_back(place("QuestIcon", "GUIQuestItem" + std::to_string(i), 60.0 * i, 30));
    screen.push_back(place("CountText", "item" + std::to_string(i) + "_text", 60.0 * i, 60));
  }
  for (const Placement& p :
       {place("PiggyBank", "piggie", 600, 30), place("CountText", "money_text", 640, 30),
        place("MovieButton", "skipRace", 700, 550), place("Hint", "popHintTut"), place("Tutorial", "popUpTutorial"),
        place("FailPanel", "failPopUp"), place("MovieButton", "pauseButton", 760, 40),
        place("MovieButtonCheck", "music_button", 700, 40), place("EmptyClip", "menuSpacer"),
        place("EmptyClip", "msgIndex")})
    screen.push_back(p);
  library.add(oneFrame("RaceScreen", screen, "RaceGame"));
  library.add(oneFrame("PauseGameMessage",
                       {place("Backdrop", ""), place("MovieButton", "resume_button", 400, 250),
                        place("MovieButton", "replayButton", 400, 320), place("MovieButton", "games_button1", 400, 390),
                        place("MovieButton", "logo_button", 400, 460)},
                       "PauseGameMessage"));
}

// The game clip's frames: a title, the race, the two screens the race leads to, and "Empty".
inline void addGame(platform::SymbolLibrary& library) {
  const std::vector<std::string> labels = {"Titlescreen", "RaceGame", "HiddenObjects", "FinalEndScreen"};
  std::vector<platform::Keyframe> keys;
  std::vector<platform::FrameLabel> frames;
  for (size_t i = 0; i < labels.size(); ++i) {
    const int frame = static_cast<int>(i) + 1;
    const std::string symbol = labels[i] == "RaceGame" ? "RaceScreen" : "Screen_" + labels[i];
    if (symbol != "RaceScreen") library.add(clipDef(symbol, 1, {}, {}, "MenuPanel"));
    frames.push_back({labels[i], frame});
    keys.push_back(key(frame, {place(symbol, "screen")}));
  }
  frames.push_back({"Empty", 5});
  keys.push_back(key(5, {}));
  library.add(clipDef("TestGame", 5, {{"screens", keys}}, frames, "Game"));
  library.add(clipDef("TestTransition", 1, {}, {}, "PlainTransition"));
}

class RaceTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::ClassRegistry::instance().define<odelia::Transition>("PlainTransition");
    platform::seedRandom(SEED);
    addVehicles(*library);
    addWorld(*library);
    addScreen(*library);
    addGame(*library);
    root = makeRoot();
    runtime.stage().addChild(root);
    game = library->createAs<odelia::Game>("TestGame");
    root->addChild(game);
    root->addChild(library->create("TestTransition"));
    odelia::Input::initialize(runtime.stagePtr(), false);
  }

  void keyDown(unsigned code) {
    runtime.input().queue(platform::InputEvent::key(platform::InputEvent::Kind::KeyDown, code));
  }
  void keyUp(unsigned code) {
    runtime.input().queue(platform::InputEvent::key(platform::InputEvent::Kind::KeyUp, code));
  }

  std::shared_ptr<shell_test::CountingRoot> root;
  std::shared_ptr<odelia::Game> game;
};

}  // namespace race_test

#pragma once
// The race screen: waits until the transition has uncovered it, builds the race world and runs
// it once a tick, and shows the race display (quest counters, money, progress, tutorial popups,
// pause, leave-early and restart controls, fail popup). When the car reaches its destination it
// decides whether the mission is passed and where the journey goes next.

#include <memory>
#include <string>

#include "shell/menu_panel.h"
#include "shell/race_go.h"

namespace odelia {

class Coin;
class PauseGameMessage;
class Qitem;
class WorldGame;

class RaceGame : public MenuPanel {
 public:
  static constexpr const char* ZONE = "race_game";
  static constexpr const char* WORLD_SYMBOL = "WorldGame";
  static constexpr const char* PAUSE_MENU_SYMBOL = "PauseGameMessage";
  static constexpr const char* MSG_INDEX = "msgIndex";
  static constexpr const char* PIGGIE = "piggie";
  static constexpr const char* MONEY_TEXT = "money_text";
  static constexpr const char* ITEM_TEXT_TAG = "item";  // "item1_text" .. "item4_text"
  static constexpr const char* ITEM_TEXT_END = "_text";
  static constexpr const char* QUEST_ICON_TAG = "GUIQuestItem";  // "GUIQuestItem1" ..
  static constexpr const char* HOLDER = "holder";
  static constexpr const char* PROGRESS_BAR = "progressBar";
  static constexpr const char* DISTANCE_BAR = "distanceBar";
  static constexpr const char* MARKER = "miniOdelia";
  static constexpr const char* PAUSE_BUTTON = "pauseButton";
  static constexpr const char* SKIP_BUTTON = "skipRace";
  static constexpr const char* FAIL_POP_UP = "failPopUp";
  static constexpr const char* RESET_BUTTON = "failPopUp/resetButton";
  static constexpr const char* FAIL_GAMES_BUTTON = "failPopUp/logo_button";
  static constexpr const char* HINT = "popHintTut";
  static constexpr const char* HINT_PANEL = "popPop";
  static constexpr const char* HINT_BUTTON = "popHintTut/popPop/resumeHint";
  static constexpr const char* TUTORIAL = "popUpTutorial";
  static constexpr const char* TUTORIAL_BUTTON = "popUpTutorial/continueButton";
  // Where the world stands on the screen.
  static constexpr platform::Point WORLD_POSITION{-520, -15};
  static constexpr double COIN_VALUE = 10;
  // Taken pickups fly to these points of their layer.
  static constexpr platform::Point COIN_DROP{0, 600};
  static constexpr platform::Point ITEM_DROP{200, 600};
  static constexpr double DROP_SECONDS = 0.3;
  static constexpr double GLOW_SECONDS = 0.5;
  static constexpr double HINT_SLIDE = 300;
  static constexpr double HINT_SLIDE_SECONDS = 0.5;
  static constexpr double HINT_FADE_SECONDS = 0.25;
  static constexpr double FAIL_FADE_SECONDS = 0.5;
  static constexpr double MUSIC_FADE_SECONDS = 5;
  static constexpr double RACE_MUSIC_VOLUME = 0.2;
  // A passed race leaves this long after the end, through these transition frames.
  static constexpr double LEAVE_DELAY = 2;
  static constexpr int TO_SEARCH_VARIANT = 2;
  static constexpr int TO_FINAL_VARIANT = 8;

  // The go flag: the transition's animations into the race hold the race screen, built behind
  // them, until they set it; the race starts on the first tick on which it is true.
  static bool gogo() { return RaceGo::raised(); }

  // Builds the race screen anew: the game clip goes to its screenless frame and straight back.
  static void restart();

  // Called by the pause menu when the player resumes.
  void resumeGame();

  // The world of the race once it has started; null before.
  const std::shared_ptr<WorldGame>& worldGame() const { return worldGame_; }
  // Money taken in this race, not yet added to the game's total.
  double currentMoney() const { return currentMoney_; }
  // The pause button was pressed and not resumed.
  bool isPaused() const { return pause_ != Pause::Running; }
  // A tutorial popup holds the race.
  bool isPaused2() const { return heldByTutorial_; }
  // The open pause menu.
  std::shared_ptr<PauseGameMessage> pauseMenu() const { return pauseMenu_.lock(); }

 protected:
  void create() override;

 private:
  // Tests set up situations that only a whole race reaches (money taken, the end) through it.
  friend struct RaceGameTestAccess;
  // The pause button asks for the menu, which opens on the next tick.
  enum class Pause { Running, Asked, MenuOpen };

  void wireControls();
  void checkGo(platform::Event& event);
  void startRace();
  void setUpDisplay();
  void update(platform::Event& event);
  void updateDisplay();
  void showTutorialOnce();
  void openPauseMenu();
  void endTheRace();
  void handleCollected(platform::Event& event);
  void handleKillMe(platform::Event& event);
  void takeCoin(Coin& coin);
  void takeQuestItem(Qitem& item);
  void glowIcon(int type);
  void handlePauseClick(platform::MouseEvent& event);
  // P pauses the running race; the pause menu's own P resumes it.
  void handlePauseKey(platform::KeyboardEvent& event);
  void handleSkipClick(platform::MouseEvent& event);
  void handleResetClick(platform::MouseEvent& event);
  void handleHintClick(platform::MouseEvent& event);
  void handleTutorialClick(platform::MouseEvent& event);
  void fadeHintOut();
  void focusStage();
  void setShown(const std::string& name, bool shown);
  int mission() const;
  std::weak_ptr<RaceGame> weakSelf();

  platform::Listener goCheck_;
  std::shared_ptr<WorldGame> worldGame_;
  double currentMoney_ = 0;
  Pause pause_ = Pause::Running;
  bool heldByTutorial_ = false;
  // The race's tutorial (the hint in the first mission, the coin tutorial in the last) was shown.
  bool tutorialShown_ = false;
  // The world's end was seen and handled.
  bool ended_ = false;
  // Where the pause menu is inserted: the child index of "msgIndex" when the screen was created.
  int msgIdx_ = 0;
  std::weak_ptr<PauseGameMessage> pauseMenu_;
};

}  // namespace odelia

#pragma once
// A care step game: the facial and the hair care. The heroine sits in the salon chair; each step
// is a frame of the body artwork with one or more tools used in turn. The screen offers a tool
// button, the pointer becomes the tool, and the child works the body's zones until the tool is
// done; then the next tool is offered or the body moves on to its next step. When steps 1 to 7
// are used up the journey goes on one second later; "skip_button" and the cheat word leave at once.
//
// Artwork names the screen looks up (the tools' own names are listed in care_tools.h):
//   screen: "stepsClip", "bodyClip", "mouseClip" (the cursor: frame 1 never shown, then one frame
//     per pointer tool in the order the tools are used; its first child is the tool's picture),
//     "textB" (one frame per instruction), optional "skip_button", "games_button1", and the pause
//     overlay "pauseButton", "pausePopUp" with "popUp" holding "resumeButton",
//     "moreGamesButton", "logoButton" and, on the hair care, "facebookButton".
//   stepsClip: "butoane_s", "butoane_d" (containers of the left and right column buttons, each a
//     button whose name ends in "S_T": S the step digit, T the tool digit, no other underscore;
//     either column may be empty); the tool buttons "<tool tag>S_T" (frame 3 while not offered);
//     hints "hint" (the animated hint), "hint1".."hint9" (first tool of a step), "hint5" (facial)
//     or "hint7" (hair care) for later tools, "hintMove", "hint_1"; all hints are optional.
//   bodyClip, frame n = step n: zones "nZone1".."nZoneN" (numbered from 1 without gaps, drawn
//     above the items so they take the pointer), items "item1"..; optional "stuff" (hidden at
//     each step start), "eyelash" (shown), every child whose name contains "animation" (hidden).
//   Symbols built by name from the screen's library: "ProgressBar", "Bubble", "Stea".
// The hair care also moves column buttons of later tools to frame 4 at each step start.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "care/care_rules.h"
#include "core/movie_button.h"
#include "platform/tween/motion_path.h"
#include "platform/tween/tween.h"
#include "shell/menu_panel.h"

namespace odelia {

class CareTool;
enum class ToolKind;
class PauseOverlay;
class ProgressBar;

// What the tools change on the screen beyond one tool's use: the move counters survive from tool
// to tool and step to step, and a clear-bubble tool fades the foam that the last bubble tool made.
struct ToolCounters {
  int currentMask = 0;
  int blowCount = 0;
  int counter = 0;
  int bubbleNr = 0;
  std::weak_ptr<platform::DisplayObject> bubbleZone;
};

class CareScreen : public MenuPanel {
 public:
  static constexpr const char* STEPS_TAG = "stepsClip";
  static constexpr const char* BODY_TAG = "bodyClip";
  static constexpr const char* MOUSE_TAG = "mouseClip";
  static constexpr const char* TEXT_TAG = "textB";
  static constexpr const char* SKIP_BUTTON = "skip_button";
  static constexpr const char* GAMES_BUTTON1 = "games_button1";
  static constexpr const char* LEFT_COLUMN_TAG = "butoane_s";
  static constexpr const char* RIGHT_COLUMN_TAG = "butoane_d";
  static constexpr const char* BUTTON_TAG = "Button";
  static constexpr const char* HINT_TAG = "hint";
  static constexpr const char* ZONE_TAG = "nZone";
  static constexpr const char* ITEM_TAG = "item";
  static constexpr const char* ANIMATION_TAG = "animation";
  static constexpr const char* STUFF_TAG = "stuff";
  static constexpr const char* EYELASH_TAG = "eyelash";
  static constexpr const char* STAR_SPOT_TAG = "zona_stea";
  static constexpr const char* CHEAT_WORD = "wisp";
  static constexpr int STEP_COUNT = 9;
  // The game ends once steps 1 to this are used up.
  static constexpr int LAST_COUNTED_STEP = 7;
  static constexpr int MAX_ZONES = 999;
  static constexpr double END_DELAY = 1;
  // The column paths, in the column buttons' coordinates, and where the buttons sit on them.
  static constexpr platform::Point LEFT_PATH_START{-200, -70};
  static constexpr platform::Point LEFT_PATH_END{-200, 553};
  static constexpr platform::Point RIGHT_PATH_START{965, 3};
  static constexpr platform::Point RIGHT_PATH_END{965, 603};
  static constexpr double LEFT_FIRST_PROGRESS = 0.2;
  static constexpr double RIGHT_FIRST_PROGRESS = 0.22;
  static constexpr double COLUMN_START_OFFSET = 80;
  static constexpr double LEFT_DISTANCE = 110;
  static constexpr double RIGHT_DISTANCE = 115;
  static constexpr double COLUMN_ARRIVE_SECONDS = 0.5;
  static constexpr double COLUMN_SLIDE_SECONDS = 1;
  static constexpr double CURRENT_BUTTON_SCALE = 1.1;
  static constexpr double CURRENT_BUTTON_SECONDS = 0.5;
  static constexpr int OFFERED_BUTTON_FRAME = 3;
  static constexpr platform::Point PROGRESS_BAR_POSITION{22.35, 573.8};
  static constexpr int PROGRESS_BAR_INDEX = 5;
  static constexpr double DESKTOP_COLOR_SPEED = 0.05;
  static constexpr double OTHER_COLOR_SPEED = 0.07;

  explicit CareScreen(CareRules rules);
  ~CareScreen() override;
  void construct() override;

  const CareRules& rules() const { return rules_; }
  // The per-move opacity change of the tools: slower on the desktop, where a mouse sweeps fast.
  static double colorSpeed();

  // ---- What the tests read ----
  int stepsLeft(int step) const;
  int currentButton() const { return currentButton_; }
  int currentActiveButton() const { return currentActiveButton_; }
  int maxZoneNumber() const { return maxZoneNumber_; }
  bool rightEnabled() const { return rightEnabled_; }
  double yCoord() const { return yCoord_; }
  double yCoord2() const { return yCoord2_; }
  int cheatIndex() const { return cheatIndex_; }
  const ToolCounters& counters() const { return counters_; }
  const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }
  const std::shared_ptr<CareTool>& toolInUse() const { return tool_; }
  bool leaving() const { return phase_ != Phase::PLAYING; }
  const platform::LinePath& leftPath() const;
  const platform::LinePath& rightPath() const;

  // ---- What the tools use ----
  platform::MovieClip& body() const { return *body_; }
  platform::MovieClip& steps() const { return *steps_; }
  ToolCounters& counters() { return counters_; }
  void setZoneCount(int zones) { maxZoneNumber_ = zones; }
  // Takes the offered tool: the next tool of the step becomes the current one.
  void takeTool();
  // Shows or hides the steps-clip child "hint" + suffix, when there is one.
  void setHint(const std::string& suffix, bool visible);
  void setHint(int number, bool visible) { setHint(std::to_string(number), visible); }
  // Shows the animated hint "hint" and plays it, when there is one.
  void startHint();
  // The cursor on: shown, the system pointer hidden, moved on to the next tool's picture.
  void cursorOn();
  void setMouse(bool on);
  platform::MovieClip& cursor() const { return *mouse_; }
  // A new bar at the bar's place, under the bars made before it; the bar fades in.
  void newBar();
  // The bar fades out and stays, invisible; the screen forgets it.
  void dropBar();
  // A star burst on top of the screen at a point of the body.
  void burstStar(platform::Point inBody, double scale);
  // Checks for the step's end, then offers the next tool.
  void updateButtons();
  // Leaves the screen at once, the cursor switched off first.
  void clickSkip(platform::MouseEvent* event = nullptr);

 protected:
  void create() override;
  void destroy() override;

 private:
  enum class Phase { PLAYING, ENDING, LEFT };
  struct Column {
    std::shared_ptr<platform::DisplayObjectContainer> container;
    std::vector<std::shared_ptr<MovieButton>> buttons;  // not yet passed; the last is the current one
    std::shared_ptr<platform::LinePath> path;
  };

  void initializeMouse();
  void initLine();
  void fillColumn(Column& column, double firstProgress);
  void arriveColumn(Column& column, double offset);
  void updateStep();
  void countZones();
  void checkIfNext();
  bool rightColumnEndsStep() const;
  void updateLine();
  void animateColumn(Column& column, double& offset, double distance);
  static void makeLastBig(const Column& column);
  void offerTool();
  // The offered tool's button was released: that tool is the one in use.
  void startTool(ToolKind kind, MovieButton& button);
  int instructionFrame() const;
  void scheduleEnd();
  void handleEnterFrame(platform::Event& event);
  void moveMouse();
  void checkCheatWord();
  void leave();
  std::weak_ptr<CareScreen> weakSelf();

  CareRules rules_;
  std::shared_ptr<platform::MovieClip> steps_;
  std::shared_ptr<platform::MovieClip> body_;
  std::shared_ptr<platform::MovieClip> mouse_;
  std::shared_ptr<platform::MovieClip> text_;
  std::shared_ptr<PauseOverlay> pause_;
  std::array<int, STEP_COUNT + 1> stepsNumber_{};
  int currentButton_ = 1;
  int currentActiveButton_ = 1;
  int maxZoneNumber_ = 0;
  bool rightEnabled_ = true;
  double yCoord_ = COLUMN_START_OFFSET;
  double yCoord2_ = COLUMN_START_OFFSET;
  Column left_, right_;
  std::shared_ptr<ProgressBar> progressBar_;
  std::shared_ptr<CareTool> tool_;
  ToolCounters counters_;
  int cheatIndex_ = 0;
  Phase phase_ = Phase::PLAYING;
  platform::Tween::Handle end_;
};

// The facial, between the two hidden-object searches.
class Facial : public CareScreen {
 public:
  Facial() : CareScreen(CareRules::facial()) {}
};

// The hair care, between the second search and the wardrobe.
class Haircial : public CareScreen {
 public:
  Haircial() : CareScreen(CareRules::hairCare()) {}
};

}  // namespace odelia

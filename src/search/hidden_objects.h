#pragma once
// A hidden-object scene: a strip of objects glides endlessly from right to left, a picture shows
// one item at a time, and the player clicks the moving object that matches it. A find ticks the
// item off with a star burst; a wrong object or a decoy makes Odelia frown; either way the
// objects rest for the 0.8 s of the feedback. Doors open and close when clicked. After the last
// find, the skip button or the typed cheat word, the scene moves on to the next care game.
//
// Names looked up in the scene's artwork:
//   "movingObjects"     clip holding the objects "button_0".."button_49" (MovieButton) and the
//                       decoys "dummy_0".."dummy_49" (MovieButton); button_k matches item_k.
//                       Every MovieButton in it rides the strip, in child order.
//   "container"         clip holding the item pictures: children whose names contain "item",
//                       named "item_k"; they are sought in child order
//   "currentItemShown"  frame n pictures the n-th item sought; the frame after the last, all found
//   "itemPlace1".."itemPlace5" (first scene) or .."itemPlace6" (second): frame 2 marks a find
//   "timeAnimation"     restarts from frame 1 on every find
//   "normalEyebrows"    played from frame 2 on every wrong click (the frown)
//   "right", "wrong"    the feedback clips, popped in where the clicked object was
//   "skip_button"       MovieButton that leaves the scene at once
//   any child whose name contains "door": frame 1 closed; its timeline stops when open and runs
//                       back to frame 1 when played again
//   symbol "Stea"       the star burst added on a find
// Class names: "HiddenObjects" (five items, then "Facial") and "HiddenObjects2" (six items, then
// "Haircial").

#include <memory>
#include <string>
#include <vector>

#include "platform/display/movie_clip.h"
#include "platform/tween/motion_path.h"
#include "platform/tween/tween.h"
#include "shell/menu_panel.h"

namespace odelia {

class HiddenObjects : public MenuPanel {
 public:
  // What tells the two scenes apart.
  struct Scene {
    const char* className;
    int items;               // items of the one step, and the finds that end the scene
    const char* nextScreen;  // the game clip's label that follows
    bool fadesMusic;         // cross-fades to the search music on construction
  };
  static const Scene FIRST;
  static const Scene SECOND;

  static constexpr const char* MOVING_OBJECTS_TAG = "movingObjects";
  static constexpr const char* CONTAINER_TAG = "container";
  static constexpr const char* BUTTON_TAG = "button";
  static constexpr const char* DUMMY_TAG = "dummy";
  static constexpr const char* ITEM_TAG = "item";
  static constexpr const char* WRONG_TAG = "wrong";
  static constexpr const char* RIGHT_TAG = "right";
  static constexpr const char* DOOR_TAG = "door";
  static constexpr const char* CURRENT_ITEM_TAG = "currentItemShown";
  static constexpr const char* ITEM_PLACE_TAG = "itemPlace";
  static constexpr const char* TIME_ANIMATION_TAG = "timeAnimation";
  static constexpr const char* EYEBROWS_TAG = "normalEyebrows";
  static constexpr const char* SKIP_BUTTON = "skip_button";
  static constexpr const char* STAR_SYMBOL = "Stea";
  static constexpr const char* WRONG_SOUND = "Wrong";
  static constexpr const char* CHEAT_WORD = "wisp";
  // button_0 .. button_49 and dummy_0 .. dummy_49.
  static constexpr int MOST_OBJECTS = 50;
  static constexpr int FOUND_FRAME = 2;
  static constexpr int FROWN_FRAME = 2;
  static constexpr double STAR_SCALE = 1;

  // The strip: objects ride the object line once every 12.5 s, 152 units a second.
  static constexpr platform::Point OBJECT_LINE_START{1800, 644.5};
  static constexpr platform::Point OBJECT_LINE_END{-100, 644.5};
  static constexpr double STRIP_SECONDS = 12.5;
  // The items of a step lie along the item line, from 20% to 80% of it.
  static constexpr platform::Point ITEM_LINE_START{-100, 900};
  static constexpr platform::Point ITEM_LINE_END{-200, 900};
  static constexpr double ITEMS_FIRST = 0.2;
  static constexpr double ITEMS_LAST = 0.8;

  // Feedback pops in, then out, each in this time; the objects rest for both.
  static constexpr double FEEDBACK_SECONDS = 0.4;
  static constexpr double SHRINK_SECONDS = 0.5;
  static constexpr double MUSIC_FADE_SECONDS = 5;
  static constexpr double SEARCH_MUSIC_VOLUME = 0.2;

  static const platform::GlowFilter HOVER_GLOW;
  static const platform::GlowFilter ITEM_GLOW;

  explicit HiddenObjects(const Scene& scene);

  const Scene& scene() const { return scene_; }
  // Items found so far.
  int correctCount() const { return correctCount_; }
  // The position, from 1, of the item now sought in the step's finding order.
  int currentButton() const { return currentButton_; }
  // Items of the step not found yet.
  int maxItems() const { return maxItems_; }
  // The number of the item now sought, or -1 once every item of the step is found.
  int soughtNumber() const;
  // The finding order of the step.
  const std::vector<platform::DisplayObjectPtr>& auxItem() const { return auxItem_; }
  // The objects riding the strip, in child order.
  const std::vector<std::shared_ptr<MovieButton>>& obj() const { return obj_; }
  // Letters of the cheat word typed so far.
  int cheatIndex() const { return cheatIndex_; }
  const platform::LinePath& objectLine() const { return *objectLine_; }
  const platform::LinePath& itemLine() const { return *itemLine_; }

  // The number after "_" in a name built from a tag ("button_7" -> 7), or -1.
  static int numberIn(const std::string& name);

 protected:
  void create() override;
  // Stops the strip and the pending end of the feedback with the scene.
  void destroy() override;

 private:
  using ClipPtr = std::shared_ptr<platform::MovieClip>;

  void wireSkipButton();
  void fadeMusic();
  void collectItems();
  void wireDoors();
  void wireObjects();
  void setUpStep();
  void startStrip();
  void showStartingFrames();

  void clickObject(MovieButton& object, int number);
  void clickDecoy(MovieButton& object);
  void find(MovieButton& object, int number);
  void miss();
  void clickDoor(platform::MovieClip& door);
  void checkCheatWord(platform::Event& event);
  void leave();

  // Where the object stands, seen from the feedback clips' and the star burst's parent.
  void notePosition(const MovieButton& object);
  void showFeedback(const char* clipName);
  void setObjectsEnabled(bool enabled);
  void addHoverGlow(MovieButton& button);
  // Shows the frame of the named clip and stops there.
  void showFrame(const std::string& name, int frame);
  // The named clip; null, with a trace line, when the artwork lacks it.
  ClipPtr clip(const std::string& name) const;
  std::weak_ptr<HiddenObjects> weakSelf();

  const Scene& scene_;
  std::vector<int> buttonStepNr_;
  int nr_ = 0;
  int maxItems_ = 0;
  int correctCount_ = 0;
  int currentButton_ = 1;
  std::vector<platform::DisplayObjectPtr> shuffleItems_;
  std::vector<platform::DisplayObjectPtr> auxItem_;
  std::vector<std::shared_ptr<MovieButton>> obj_;
  double positionX_ = 0;
  double positionY_ = 0;
  int cheatIndex_ = 0;
  std::shared_ptr<platform::DisplayObjectContainer> movingObjects_;
  std::shared_ptr<platform::DisplayObjectContainer> container_;
  std::vector<ClipPtr> doors_;
  std::shared_ptr<platform::LinePath> itemLine_;
  std::shared_ptr<platform::LinePath> objectLine_;
  platform::Tween::Handle endOfFeedback_;
};

}  // namespace odelia

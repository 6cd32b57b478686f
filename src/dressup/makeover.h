#pragma once
// The dress-up screen. The heroine's body "myBody" stands on the screen in layers; the player
// opens category pages, puts items on and takes them off, colours an item, paints some categories
// onto a zone of the body with repeated clicks, zooms in for close work (or pinches on touch
// builds) and presses "done". The wardrobe ("Makeover") records the outfit for the screens that
// follow; the flower shop (FlowerShop) is the same screen with its differences in a Setup.
//
// What the artwork gives (children of the screen, looked up on the frame shown):
//   frames: 1 start page; N + 1 the page of page button N; 2..7 the M arrows' cycle; 14 and 15
//     the A arrows' pair; B + C the colour page of sub button "subA_B_C"; labels "PrintFrame"
//     and "EndFrame" for the snapshot service.
//   "myBody" (required): the body, one frame per page (it follows the screen's page), placed
//     once over every frame so that the same instance keeps the look from page to page. On it,
//     for N = 0..19: "catN" (one item per frame, last frame = nothing worn), optional "underN"
//     and "overN" (companion layers set to the same frame); the first child of each, when it is
//     a clip, is its colour layer (one colour per frame, last = the default colour). "cat8",
//     "cat9", "cat10" and "under10" are required. Optional "catZone" (class "CategoryZone") on
//     pages whose category is painted: clicks on it paint the chosen colour.
//   "mouseReplacer" (required in the wardrobe): the cursor clip shown while painting, with the
//     body's frames.
//   "panel" (required): the side panel, slid in by the first page button.
//   buttons (clip buttons), wired by name prefix: "catA_B" item B of category A (or paint
//     colour B on a page with a "catZone"); "frameN" page N + 1; "subA_B_C" item C of category A
//     and its colour page B + C; "colorK" colour K of the current item; "prevButtonM",
//     "nextButtonM", "prevButtonA", "nextButtonA" the arrows. The numbers of item, page and
//     colour buttons are read after the last "cat", "frame" or "color" of the name.
//   optional: "done", "help", "close", "tutorial" (the help clip, shown by "help"),
//     "replay_button", "print_button", "save_button", "games_button1", "games_button2",
//     "highlight..." (grow and shrink with the page buttons), and the pause overlay
//     "pauseButton" + "pausePopUp" (required) of PauseOverlay.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dressup/body_look.h"
#include "platform/display/geometry.h"
#include "shell/menu_panel.h"

namespace odelia {

class PauseOverlay;

class Makeover : public MenuPanel {
 public:
  static constexpr const char* BODY_TAG = "myBody";
  static constexpr const char* MOUSE_TAG = "mouseReplacer";
  static constexpr const char* BODY_CAT_TAG = BodyLook::CAT_TAG;
  static constexpr const char* UNDER_TAG = BodyLook::UNDER_TAG;
  static constexpr const char* OVER_TAG = BodyLook::OVER_TAG;
  static constexpr const char* CATEGORY_ZONE_TAG = "catZone";
  static constexpr const char* CATEGORY_ZONE_CLASS = "CategoryZone";
  static constexpr const char* BUTTON_CAT_TAG = "cat";
  static constexpr const char* BUTTON_FRAME_TAG = "frame";
  static constexpr const char* BUTTON_SUB_TAG = "sub";
  static constexpr const char* BUTTON_COLOR_TAG = "color";
  static constexpr const char* PREV_BUTTON_M = "prevButtonM";
  static constexpr const char* NEXT_BUTTON_M = "nextButtonM";
  static constexpr const char* PREV_BUTTON_A = "prevButtonA";
  static constexpr const char* NEXT_BUTTON_A = "nextButtonA";
  static constexpr const char* PREV_BUTTON_TAG = "prevButton";
  static constexpr const char* NEXT_BUTTON_TAG = "nextButton";
  static constexpr const char* HIGHLIGHT_TAG = "highlight";
  static constexpr const char* TUTORIAL_TAG = "tutorial";
  static constexpr const char* CLOSE_TAG = "close";
  static constexpr const char* HELP_TAG = "help";
  static constexpr const char* DONE_TAG = "done";
  static constexpr const char* REPLAY_TAG = "replay_button";
  static constexpr const char* PRINT_TAG = "print_button";
  static constexpr const char* SAVE_TAG = "save_button";
  static constexpr const char* PANEL_TAG = "panel";
  static constexpr const char* PRINT_FRAME = "PrintFrame";
  static constexpr const char* END_FRAME = "EndFrame";
  static constexpr double MIN_ALPHA = 0.3;
  static constexpr double ALPHA_STEP = (1 - MIN_ALPHA) / 4;

  // The outfit recorded by the wardrobe.
  static constexpr int FIRST_OUTFIT_CATEGORY = 1;
  static constexpr int LAST_OUTFIT_CATEGORY = 16;
  // Category 10 (a whole dress) excludes 8 and 9 (top and skirt).
  static constexpr int WHOLE_CATEGORY = 10;
  static constexpr int TOP_CATEGORY = 8;
  static constexpr int SKIRT_CATEGORY = 9;
  // The M arrows cycle through these pages; the A arrows toggle the other two.
  static constexpr int FIRST_M_PAGE = 2;
  static constexpr int LAST_M_PAGE = 7;
  static constexpr int FIRST_A_PAGE = 14;
  static constexpr int SECOND_A_PAGE = 15;
  static constexpr double BUTTON_SECONDS = 0.5;
  static constexpr double PANEL_SECONDS = 0.5;
  static constexpr double DEFAULT_ZOOM_SCALE = 2;
  static constexpr platform::Point DEFAULT_ZOOM_POINT{-310.4, 0};
  static constexpr double ZOOM_SPEED = 0.7;
  // Each pinch event moves the body this fraction of the way to the gesture's scale.
  static constexpr double PINCH_STEPS = 5;
  static constexpr double MUSIC_FADE_SECONDS = 5;
  static constexpr double DRESSUP_MUSIC_VOLUME = 0.2;

  // How one dress-up screen differs from another.
  struct Setup {
    // Zoom values set by the script of frame 1 (none: the class defaults stay).
    std::optional<double> startZoomScale{};
    std::optional<platform::Point> startZoomPoint{};
    // The cursor clip "mouseReplacer" follows the pointer and shows while painting.
    bool cursorClip = true;
    // Page button 1 zooms in, the others zoom out.
    bool pageButtonsZoom = true;
    // Item buttons send the body to the frame numbered by their category.
    bool bodyFollowsCategory = false;
    // Wearing a top or a skirt sends "under10" to the frame count of "cat10".
    bool releaseMovesUnder10 = true;
    // The screen selects the dress-up music when built.
    bool selectsMusic = true;
    // "done" is wired at every refresh of the buttons, not only when the screen is built.
    bool rewiresDone = false;
    double panelStartX = -182;
    double panelInX = 222.2;
    // "done" records these categories' frames in the game's look record...
    int firstRecorded = FIRST_OUTFIT_CATEGORY;
    int lastRecorded = LAST_OUTFIT_CATEGORY;
    // ...optionally sets the current mission, and goes on to this screen.
    std::optional<int> doneMission{};
    std::string nextScreen{};
    std::optional<int> nextVariant{};
  };
  static Setup wardrobeSetup();

  // The buttons wired by the prefix of their name, and the numbers the name carries.
  enum class ButtonKind { ITEM, PAGE, SUB, COLOUR, PREV_M, NEXT_M, PREV_A, NEXT_A };
  struct ButtonName {
    ButtonKind kind;
    std::vector<int> fields;  // empty when the name lacks the numbers its kind needs
  };
  // What the screen makes of a child's name; none when no prefix matches.
  static std::optional<ButtonName> readButtonName(std::string_view name);
  // The numbers each kind needs: item A_B, page N, sub A_B_C, colour K; none for the arrows.
  static size_t fieldsNeeded(ButtonKind kind);

  Makeover();

  // Attaches the frame scripts: the start page's zoom values, and the buttons wired again after
  // every frame change.
  void construct() override;

  // Copies the look of one body onto another with the same child names: the frame of every
  // "catN", "underN", "overN" (N = 0..19) the source has, and of its colour layer. Children the
  // source lacks leave the target as it is; opacity is not copied.
  static void syncBody(platform::DisplayObjectContainer& source, platform::DisplayObjectContainer& target);
  static double constrain(double value, double low, double high);

  double zoomScale() const { return zoomScale_; }
  platform::Point zoomPoint() const { return zoomPoint_; }
  double zoomSpeed() const { return zoomSpeed_; }
  double normalScale() const { return normalScale_; }
  platform::Point initialPoint() const { return initialPoint_; }
  std::optional<int> currentCat() const { return currentCat_; }
  std::optional<int> currentColor() const { return currentColor_; }
  int currentSub() const { return currentSub_; }
  bool frameSource() const { return frameSource_; }
  bool panelIn() const { return YOMPO_; }
  const Setup& setup() const { return setup_; }
  std::shared_ptr<platform::MovieClip> body() const { return bodyClip(); }

 protected:
  explicit Makeover(Setup setup);
  void create() override;
  void destroy() override;

 private:
  using Move = std::function<void(Makeover&)>;

  void initializeMouse();
  void mouseMove(platform::Event& event);
  void changeMouse(bool shown);
  void updateAllButtons();
  // Wires a child by the prefix of its name, when one matches.
  void wireButton(platform::DisplayObject& child);
  void stopCategories();
  void selectMusic();
  void listenForPinch();
  // Buttons out, the move after their half second, then the buttons of the new page in.
  void changePage(Move move);
  void animButtons(bool in);
  // What moves with the screen to a page.
  enum class Follow { SCREEN_ONLY, BODY, BODY_AND_CURSOR };
  void showPage(int frame, Follow follow);
  // The screen `delta` pages on from where it stands, the body and cursor clip one frame.
  void stepPage(int delta);
  void zoomBody(bool in);
  // One pinch-zoom step: a fifth of the way to the gesture's scale, within normalScale and
  // zoomScale, the body's position following on the line between its two zoom positions.
  void zoom(platform::TransformGestureEvent& event);

  void catClick(int category, int frame);
  void frameClick(int page);
  void subClick(int category, int base, int frame);
  void colorClick(int colour);
  void prevClickM();
  void nextClickM();
  void prevClickA();
  void nextClickA();
  void zoneClick(platform::MouseEvent& event);
  void closeClick(platform::MouseEvent& event);
  void helpClick(platform::MouseEvent& event);
  void doneClick(platform::MouseEvent& event);
  void printClick(platform::MouseEvent& event);
  void saveClick(platform::MouseEvent& event);
  void replayClick(platform::MouseEvent& event);

  void choosePaint(int category, int colour);
  void wear(const BodyLook& look, int category, int frame);
  // What wearing an item of the category does to the others: a dress parks top and skirt, a top
  // or a skirt takes the dress off and releases the other one.
  void makeRoomFor(const BodyLook& look, int category);
  void takeOff(const BodyLook& look, int category);
  // The body, the cursor clip and the side panel; null (traced) when the artwork lacks them.
  std::shared_ptr<platform::MovieClip> bodyClip() const;
  std::shared_ptr<platform::MovieClip> mouseClip() const;
  std::shared_ptr<platform::DisplayObject> requiredChild(const std::string& name) const;
  std::weak_ptr<Makeover> weakSelf();

  Setup setup_;
  double zoomScale_ = DEFAULT_ZOOM_SCALE;
  platform::Point zoomPoint_ = DEFAULT_ZOOM_POINT;
  double zoomSpeed_ = ZOOM_SPEED;
  double normalScale_ = 1;
  platform::Point initialPoint_;
  std::optional<int> currentCat_;
  std::optional<int> currentColor_;
  int currentSub_ = 1;
  bool frameSource_ = false;
  bool YOMPO_ = false;
  std::shared_ptr<PauseOverlay> pauseOverlay_;
  // One listener for every paint choice, so choosing again never paints twice a click.
  platform::Listener zoneListener_;
};

}  // namespace odelia

// Every child name, frame and label the dress-up code looks up exists in the game's artwork:
// the wardrobe, the flower shop and the final screen are built headless from assets/game.xml and
// each of their frames is walked, and every button name is read as the screen reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/movie_button.h"
#include "dressup/body_look.h"
#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "shell/game_library.h"
#include "shell/pause_overlay.h"
#include "shell/shell_test_support.h"
#include "snapshot/camera_class.h"

using namespace odelia;
using namespace shell_test;

namespace {

using Kind = Makeover::ButtonKind;

// Fixture whose tests build screens from the real library. walk shows a screen frame by frame,
// checkDressupScreen checks one frame's children and hands each numbered button to checkButton.
// Two members carry state between these calls: followerFrames_ is set afresh for each frame before
// its buttons are checked, and colourPages_ gathers pages from sub buttons for the colour buttons
// met on later frames.
class DressupArtworkNames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Replaces the library the base fixture set up. When it comes back null, the skip keeps the
    // test body from running, so the helpers may use the pointer unchecked.
    library = gameLibrary();
    if (!library) GTEST_SKIP() << "assets/game.xml is not there yet";
  }

  std::vector<std::string> symbolsOfClass(const std::string& className) const {
    std::vector<std::string> found;
    for (const auto& name : library->symbolNames())
      if (library->find(name)->className == className) found.push_back(name);
    // The tests loop over this result; with an empty list they would check nothing and still pass.
    EXPECT_FALSE(found.empty()) << "no symbol of class " << className;
    return found;
  }

  // Builds the screen on the stage and visits each of its frames.
  template <class T>
  void walk(const std::string& symbol, const std::function<void(T&, int frame)>& visit) {
    auto clip = library->createAs<T>(symbol);
    ASSERT_TRUE(clip) << symbol;
    runtime.stage().addChild(clip);
    ticks();
    // Frames count from 1 and must be visited in ascending order: a colour button can be checked
    // only after the sub button that leads to its page has been seen on an earlier frame.
    for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
      clip->gotoAndStop(frame);
      // A failed ASSERT inside the visit returns from that function only, so the walk still goes
      // on to the next frame.
      visit(*clip, frame);
    }
    runtime.stage().removeChild(clip.get());
  }

  static std::shared_ptr<platform::MovieClip> clipOf(const platform::DisplayObjectContainer& parent,
                                                     const std::string& name) {
    return platform::childAs<platform::MovieClip>(parent, name);
  }

  // The frame count of the colour layer the category clip shows on the item's frame.
  static int coloursOf(platform::MovieClip& cat, int item) {
    // The clip belongs to the body being checked, so the frame it stood on is put back after
    // counting. An item without a colour layer counts as 0 colours, which makes any colour number
    // from 1 up fail in checkButton.
    const int before = cat.currentFrame();
    cat.gotoAndStop(item);
    auto colour = BodyLook::colourLayer(cat);
    const int colours = colour ? colour->totalFrames() : 0;
    cat.gotoAndStop(before);
    return colours;
  }

  // Every frame of a dress-up screen: its required children, and each button name read as the
  // screen reads it, leading to frames, categories, items and colours that exist.
  void checkDressupScreen(Makeover& screen, int frame, const std::string& where, bool cursorClip) {
    auto body = clipOf(screen, Makeover::BODY_TAG);
    ASSERT_TRUE(body) << where;
    followerFrames_ = body->totalFrames();
    if (cursorClip) {
      auto cursor = clipOf(screen, Makeover::MOUSE_TAG);
      ASSERT_TRUE(cursor) << where;
      // The lower count is the limit, as both clips must reach a page. With 20 body frames and 18
      // cursor frames, a button leading to page 19 fails.
      followerFrames_ = std::min(followerFrames_, cursor->totalFrames());
    }
    EXPECT_TRUE(screen.getChildByName(Makeover::PANEL_TAG)) << where;
    auto overlay = platform::childAs<platform::DisplayObjectContainer>(screen, PauseOverlay::PAUSE_POP_UP);
    ASSERT_TRUE(overlay) << where;
    auto popUp = platform::childAs<platform::DisplayObjectContainer>(*overlay, PauseOverlay::POP_UP);
    ASSERT_TRUE(popUp) << where;
    for (const char* name : {PauseOverlay::RESUME_BUTTON, PauseOverlay::MORE_GAMES_BUTTON, PauseOverlay::LOGO_BUTTON})
      EXPECT_TRUE(platform::childAs<MovieButton>(*popUp, name)) << where << ": " << name;
    EXPECT_TRUE(platform::childAs<MovieButton>(screen, PauseOverlay::PAUSE_BUTTON)) << where;
    // The body goes to the screen's frame before its children are looked up, since a child such as
    // the paint zone may exist on some frames only.
    body->gotoAndStop(frame);
    const BodyLook look(*body);
    for (const char* name : {"cat8", "cat9", "cat10", "under10"})
      EXPECT_TRUE(look.clip(name)) << where << ": the body has no " << name;
    if (auto zone = body->getChildByName(Makeover::CATEGORY_ZONE_TAG)) {
      EXPECT_TRUE(std::dynamic_pointer_cast<Entity>(zone)) << where << ": the paint zone is not a " << Makeover::CATEGORY_ZONE_CLASS;
    }
    // These buttons are optional on a frame: a missing one passes, but one that is present must be
    // a MovieButton.
    for (const char* name : {Makeover::DONE_TAG, Makeover::HELP_TAG, Makeover::CLOSE_TAG, Makeover::REPLAY_TAG,
                             Makeover::PRINT_TAG, Makeover::SAVE_TAG, "games_button1", "games_button2"})
      if (auto child = screen.getChildByName(name)) {
        EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(child)) << where << ": " << name;
      }
    // Some children are required only because of others: a help button needs the tutorial, and a
    // print or save button needs both capture labels.
    if (screen.getChildByName(Makeover::HELP_TAG)) {
      EXPECT_TRUE(screen.getChildByName(Makeover::TUTORIAL_TAG)) << where;
    }
    if (screen.getChildByName(Makeover::PRINT_TAG) || screen.getChildByName(Makeover::SAVE_TAG)) {
      EXPECT_TRUE(screen.frameOfLabel(Makeover::PRINT_FRAME)) << where;
      EXPECT_TRUE(screen.frameOfLabel(Makeover::END_FRAME)) << where;
    }
    for (const auto& child : screen.children()) {
      const auto read = Makeover::readButtonName(child->name());
      // Children whose names do not read as a numbered button, such as the body or the panel, are
      // passed over.
      if (!read) continue;
      const std::string button = where + ": '" + child->name() + "'";
      EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(child)) << button << " is not a clip button";
      // checkButton indexes the fields without a range check, so this must come first. A failure
      // leaves the function, and the frame's remaining children go unchecked.
      ASSERT_GE(read->fields.size(), Makeover::fieldsNeeded(read->kind)) << button << " lacks its numbers";
      checkButton(screen, frame, *body, *read, button);
    }
  }

  void checkButton(Makeover& screen, int frame, platform::MovieClip& body, const Makeover::ButtonName& read,
                   const std::string& button) {
    const BodyLook look(body);
    const auto& f = read.fields;
    // The pages the body (and the cursor clip) follow the screen to.
    const auto follows = [&](int page) { EXPECT_LE(page, followerFrames_) << button << ": the body has no frame " << page; };
    switch (read.kind) {
      case Kind::PAGE:
        // The number on a page button is one less than its frame: field 5 leads to frame 6, which
        // the screen and its followers must both have.
        EXPECT_LE(f[0] + 1, screen.totalFrames()) << button;
        follows(f[0] + 1);
        break;
      case Kind::ITEM:
      case Kind::SUB: {
        auto cat = look.clip(BodyLook::CAT_TAG, f[0]);
        ASSERT_TRUE(cat) << button << ": no category clip";
        // An item button holds category and item; a sub button holds category, page offset and
        // item, so its item is the third field.
        const int item = read.kind == Kind::ITEM ? f[1] : f[2];
        // The body stands where the screen has it when the button is pressed.
        body.gotoAndStop(screen.setup().bodyFollowsCategory && read.kind == Kind::ITEM ? f[0] : frame);
        // Read after the body has moved, because the zone depends on the body's frame. A painting
        // item is excused from the layer check below.
        const bool paints = read.kind == Kind::ITEM && body.getChildByName(Makeover::CATEGORY_ZONE_TAG);
        // The bound is strict because the last frame is the default: with 20 frames, item 19
        // passes and item 20 fails.
        EXPECT_LT(item, cat->totalFrames()) << button << ": the item is the category's default or beyond";
        if (read.kind == Kind::SUB) {
          // The colour page is the offset plus the item. Fields 5, 10 and 2 give page 12, stored
          // with category 5 and item 2. A later sub button leading to the same page replaces the
          // entry.
          EXPECT_LE(f[1] + f[2], screen.totalFrames()) << button << ": no colour page";
          follows(frame);  // "close" brings the body back to the sub button's page
          colourPages_[f[1] + f[2]] = {f[0], f[2]};
        }
        if (!paints) {
          for (const auto& layer : look.layers(f[0])) EXPECT_GE(layer->totalFrames(), item) << button << " on " << layer->name();
        }
        break;
      }
      case Kind::COLOUR: {
        const auto page = colourPages_.find(frame);
        ASSERT_NE(page, colourPages_.end()) << button << ": no sub button opens this page";
        auto cat = look.clip(BodyLook::CAT_TAG, page->second.first);
        ASSERT_TRUE(cat) << button;
        // On page 12 from the example above, category 5 is put on frame 2 and its colour layer
        // counted; with 5 frames there, colour 5 passes and colour 6 fails.
        EXPECT_LE(f[0], coloursOf(*cat, page->second.second)) << button << ": the item has no such colour";
        break;
      }
      case Kind::PREV_M:
      case Kind::NEXT_M:
        EXPECT_GE(screen.totalFrames(), Makeover::LAST_M_PAGE) << button;
        // Before the last M page the followers need to reach that page; on it or past it, frame +
        // 1 is the larger number and becomes the demand.
        follows(std::max(frame + 1, Makeover::LAST_M_PAGE));
        break;
      case Kind::PREV_A:
      case Kind::NEXT_A:
        EXPECT_GE(screen.totalFrames(), Makeover::SECOND_A_PAGE) << button;
        follows(Makeover::SECOND_A_PAGE);
        break;
    }
  }

  // Colour page -> the category and item of the sub button that opens it.
  std::map<int, std::pair<int, int>> colourPages_;
  // The frames of the clips that follow the pages: the body, and the cursor clip.
  int followerFrames_ = 0;
};

TEST_F(DressupArtworkNames, TheWardrobeHasEveryChildItsButtonsAndItsBodyNeed) {
  for (const auto& symbol : symbolsOfClass("Makeover"))
    walk<Makeover>(symbol, [&](Makeover& screen, int frame) {
      checkDressupScreen(screen, frame, symbol + " frame " + std::to_string(frame), true);
      // The outfit categories are looked up once per symbol, on its first frame, after the shared
      // check has run.
      if (frame == 1) {
        const BodyLook look(*screen.body());
        for (int n = Makeover::FIRST_OUTFIT_CATEGORY; n <= Makeover::LAST_OUTFIT_CATEGORY; ++n)
          EXPECT_TRUE(look.clip(BodyLook::CAT_TAG, n)) << symbol << ": the outfit has no category " << n;
      }
    });
}

TEST_F(DressupArtworkNames, TheFlowerShopHasEveryChildItsButtonsAndItsBodyNeed) {
  for (const auto& symbol : symbolsOfClass("FlowerShop"))
    walk<FlowerShop>(symbol, [&](FlowerShop& screen, int frame) {
      const std::string where = symbol + " frame " + std::to_string(frame);
      checkDressupScreen(screen, frame, where, false);
      // The body may stand on another frame than the screen's by now, as checkButton moves it for
      // item buttons.
      const BodyLook look(*screen.body());
      for (int n = 1; n <= FlowerShop::BOUQUET_CATEGORY; ++n) EXPECT_TRUE(look.clip(BodyLook::CAT_TAG, n)) << where << n;
      for (int n : BodyLook::RECORDED_UNDERS) EXPECT_TRUE(look.clip(BodyLook::UNDER_TAG, n)) << where << n;
      for (const auto& child : screen.children())
        if (const auto read = Makeover::readButtonName(child->name()); read && read->kind == Kind::ITEM) {
          // The category number doubles as a body frame here, so category 8 needs a body of at
          // least 8 frames.
          EXPECT_LE(read->fields.at(0), screen.body()->totalFrames()) << where << ": the body moves to the category's frame";
        }
    });
}

TEST_F(DressupArtworkNames, TheFinalScreenHasItsBodyLabelsAndButtons) {
  for (const auto& symbol : symbolsOfClass("EndScreenFinal")) {
    std::set<std::string> buttonsSeen;
    walk<EndScreenFinal>(symbol, [&](EndScreenFinal& screen, int frame) {
      const std::string where = symbol + " frame " + std::to_string(frame);
      EXPECT_TRUE(screen.frameOfLabel(CameraClass::PRINT_FRAME)) << where;
      EXPECT_TRUE(screen.frameOfLabel(CameraClass::END_FRAME)) << where;
      auto body = clipOf(screen, EndScreenFinal::BODY_TAG);
      ASSERT_TRUE(body) << where;
      const BodyLook look(*body);
      for (int n : BodyLook::RECORDED_UNDERS) EXPECT_TRUE(look.clip(BodyLook::UNDER_TAG, n)) << where << n;
      for (int n = 1; n <= FlowerShop::BOUQUET_CATEGORY; ++n) EXPECT_TRUE(look.clip(BodyLook::CAT_TAG, n)) << where << n;
      for (const char* name : {EndScreenFinal::REPLAY_BUTTON, EndScreenFinal::SAVE_BUTTON, EndScreenFinal::PRINT_BUTTON,
                               EndScreenFinal::MORE_GAMES_BUTTON})
        if (auto child = screen.getChildByName(name)) {
          EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(child)) << where << ": " << name;
          // Types are checked on each frame, but a button counts as seen only on the first frame
          // or EndFrame. The set holds a name once, so a button on both still counts as one, and
          // the four may be split between the two frames.
          if (frame == 1 || screen.currentLabel() == CameraClass::END_FRAME) buttonsSeen.insert(name);
        }
    });
    EXPECT_EQ(buttonsSeen.size(), 4u) << symbol << ": the four buttons on its first frame or on EndFrame";
  }
}

}  // namespace

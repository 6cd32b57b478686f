// Every child name and frame label the shell's code looks up exists in the game's artwork: each
// screen is built headless from assets/game.xml and its frames are walked.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/grown_ups_gate.h"
#include "core/keyboard_focus.h"
#include "core/movie_button.h"
#include "shell/credits.h"
#include "shell/game.h"
#include "shell/game_library.h"
#include "shell/mission_markers.h"
#include "shell/pause_overlay.h"
#include "shell/preloader_splash.h"
#include "shell/shell_test_support.h"
#include "shell/thumb_button.h"
#include "shell/titlescreen.h"
#include "shell/transition.h"
#include "shell/transition_animation.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Checks that the names, labels, types and frame counts the shell's code relies on are present in
// the artwork. Most tests pick symbols by their linked class, build each one on the stage and
// visit it frame by frame, because children can differ between frames; others read the symbol
// definitions directly, where frame counts or placements are enough. The constants come largely
// from the shell classes themselves, so a renamed child there is looked up here under its new
// name. These are the labels that must each show one screen.
const char* const SCREEN_LABELS[] = {"Titlescreen",    "Credits",  "RaceGame", "HiddenObjects", "Facial",
                                     "HiddenObjects2", "Haircial", "Makeover", "FlowerShop",    "FinalEndScreen"};

class ArtworkNames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    library = gameLibrary();
    // Missing artwork skips the test instead of failing it, and a skip in SetUp also keeps the
    // body from running with a null library.
    if (!library) GTEST_SKIP() << "assets/game.xml is not there yet";
  }

  // The symbols linked to one of the classes.
  std::vector<std::string> symbolsOfClass(const std::set<std::string>& classes) const {
    std::vector<std::string> found;
    // Matches the class name exactly, so a symbol linked to a derived class is found only if that
    // name is in the set too. When nothing matches, the callers' loops check nothing.
    for (const auto& name : library->symbolNames())
      if (classes.count(library->find(name)->className)) found.push_back(name);
    return found;
  }

  // Builds the symbol on the stage and visits each of its frames.
  template <class T>
  void walk(const std::string& symbol, const std::function<void(T&, int frame)>& visit) {
    auto clip = library->createAs<T>(symbol);
    ASSERT_TRUE(clip) << symbol;
    runtime.stage().addChild(clip);
    // Frames count from 1, and the clip is moved before each visit so that the visitor sees that
    // frame's children. An ASSERT inside a visitor leaves only that call, and the walk goes on to
    // the next frame.
    for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
      clip->gotoAndStop(frame);
      visit(*clip, frame);
    }
    runtime.stage().removeChild(clip.get());
  }

  static void expectButton(const platform::DisplayObjectContainer& parent, const std::string& name,
                           const std::string& where) {
    // The child must have the right type as well as the name: a plain clip called the same fails
    // here.
    EXPECT_TRUE(platform::childAs<MovieButton>(parent, name)) << where << ": no clip button '" << name << "'";
  }
  static void expectThumbsComplete(const platform::DisplayObjectContainer& parent, const std::string& where) {
    int found = 0;
    for (int i = 1; i <= 6; ++i) found += platform::childAs<MovieButton>(parent, "thumb" + std::to_string(i)) ? 1 : 0;
    // The thumbnails come as a full set or not at all: none or six passes, while four fails with
    // "4 of the six thumbnails".
    EXPECT_TRUE(found == 0 || found == 6) << where << ": " << found << " of the six thumbnails";
  }
};

TEST_F(ArtworkNames, TheRootHoldsThePreloaderThenTheGameAndTheTransition) {
  walk<platform::MovieClip>("Main", [](platform::MovieClip& main, int frame) {
    if (frame == 2) {
      bool preloader = false;
      // The preloader is sought by type, as the root need not give it an instance name.
      for (const auto& child : main.children()) preloader |= dynamic_cast<PreloaderSplash*>(child.get()) != nullptr;
      EXPECT_TRUE(preloader);
    }
    if (frame == 3) {
      EXPECT_TRUE(platform::childAs<Game>(main, "GameClip"));
      // Starts false, so a root without a transition fails as well. A higher child index is drawn
      // on top, which lets the transition cover the game.
      bool transitionAbove = false;
      for (const auto& child : main.children())
        if (dynamic_cast<FlashTransition*>(child.get()))
          transitionAbove = main.getChildIndex(child.get()) > main.getChildIndex(main.getChildByName("GameClip").get());
      EXPECT_TRUE(transitionAbove);
    }
  });
}

TEST_F(ArtworkNames, ThePreloaderHasItsBarZoneAndPlayButton) {
  for (const auto& symbol : symbolsOfClass({"PreloaderSplash"}))
    walk<PreloaderSplash>(symbol, [&](PreloaderSplash& preloader, int frame) {
      if (frame == 1) {
        // The clip must be long enough to reach the last frame the preloader's code names.
        EXPECT_GE(preloader.totalFrames(), PreloaderSplash::LAST_FRAME);
        auto bar = platform::childAs<platform::MovieClip>(preloader, PreloaderSplash::LOADING_BAR);
        ASSERT_TRUE(bar) << symbol;
        // A bar with a single frame could not show any progress.
        EXPECT_GT(bar->totalFrames(), 1);
        EXPECT_TRUE(preloader.getChildByName(PreloaderSplash::CLICK_ZONE)) << symbol;
      }
      if (frame == PreloaderSplash::BUTTONS_FRAME) expectButton(preloader, PreloaderSplash::PLAY_BUTTON, symbol);
    });
}

// The preloader holds each piece where the title's first frame places it.
TEST_F(ArtworkNames, TheTitlePlacesTheArtThePreloaderHoldsOnItsFirstFrame) {
  const platform::SymbolDef* title = library->find(PreloaderSplash::TITLE_SYMBOL);
  ASSERT_TRUE(title);
  for (const char* symbol : PreloaderSplash::TITLE_ART) {
    bool placed = false;
    // Only a keyframe that starts on frame 1 counts; a layer whose first keyframe is on frame 5
    // shows nothing when the title opens.
    for (const platform::Layer& layer : title->timeline.layers)
      if (!layer.keyframes.empty() && layer.keyframes.front().frame == 1)
        for (const platform::Placement& placement : layer.keyframes.front().placements)
          placed = placed || placement.symbol == symbol;
    EXPECT_TRUE(placed) << symbol;
  }
}

TEST_F(ArtworkNames, TheGameClipCarriesEveryLabelWithItsScreen) {
  for (const auto& symbol : symbolsOfClass({"Game"}))
    walk<Game>(symbol, [&](Game& game, int frame) {
      // This visitor moves the clip by label itself, so one visit covers all the screens and
      // further ones would only repeat it.
      if (frame != 1) return;
      EXPECT_EQ(game.frameOfLabel(Game::TITLESCREEN_TAG), 1);
      EXPECT_TRUE(game.frameOfLabel(Game::EMPTY_TAG));
      for (const char* label : SCREEN_LABELS) {
        // Stops before an unknown label is used to move the clip.
        ASSERT_TRUE(game.frameOfLabel(label)) << label;
        game.gotoAndStop(label);
        int screens = 0;
        for (const auto& child : game.children()) screens += dynamic_cast<MenuPanel*>(child.get()) ? 1 : 0;
        // Exactly one: zero means the label shows no screen, two means that screens overlap on its
        // frame.
        EXPECT_EQ(screens, 1) << label;
      }
      game.gotoAndStop(Game::EMPTY_TAG);
      for (const auto& child : game.children()) EXPECT_FALSE(dynamic_cast<MenuPanel*>(child.get()));
    });
}

TEST_F(ArtworkNames, TheScreensHaveTheButtonsTheirCodeWires) {
  for (const auto& symbol : symbolsOfClass({"Titlescreen"}))
    walk<Titlescreen>(symbol, [&](Titlescreen& title, int) {
      for (const char* name : {"play_button", "credits_button", "games_button", "logo_button"})
        expectButton(title, name, symbol);
      // The music button must be the check variant, so it is tested for that type instead of
      // through expectButton.
      EXPECT_TRUE(platform::childAs<MovieButtonCheck>(title, "music_button")) << symbol;
      expectThumbsComplete(title, symbol);
    });
  for (const auto& symbol : symbolsOfClass({"Credits"}))
    walk<Credits>(symbol, [&](Credits& credits, int) {
      expectButton(credits, Credits::IDEA_BUTTON, symbol);
      expectButton(credits, Credits::BACK_BUTTON, symbol);
      expectThumbsComplete(credits, symbol);
    });
}

TEST_F(ArtworkNames, EachTransitionFrameHasItsAnimationOfAKnownKind) {
  for (const auto& symbol : symbolsOfClass({"FlashTransition"}))
    walk<FlashTransition>(symbol, [&](FlashTransition& transition, int frame) {
      EXPECT_EQ(transition.totalFrames(), 8);
      auto anim = platform::childAs<TransitionAnimation>(transition, FlashTransition::ANIM);
      ASSERT_TRUE(anim) << "frame " << frame;
      // Indexed by the numeric value of the animation's kind, so the entries must keep the enum's
      // order and cover each kind. A kind of value 2 needs at least 18 frames.
      const int lastScript[] = {53, 99, 18, 3};
      EXPECT_GE(anim->totalFrames(), lastScript[static_cast<int>(anim->kind())]) << "frame " << frame;
      // Only these two frames are held to kind A or B; the others may use any kind in the table.
      if (frame == 1 || frame == 7) {
        EXPECT_TRUE(anim->kind() == TransitionAnimation::Kind::A || anim->kind() == TransitionAnimation::Kind::B)
            << "frame " << frame << " leads into the race";
      }
      // The next button is optional on a frame, but a child with that name must be a clip button.
      if (transition.getChildByName(FlashTransition::NEXT_BUTTON))
        expectButton(transition, FlashTransition::NEXT_BUTTON, "transition frame " + std::to_string(frame));
      expectThumbsComplete(transition, "transition frame " + std::to_string(frame));
    });
}

TEST_F(ArtworkNames, ButtonsHaveTheirFrames) {
  for (const auto& symbol : symbolsOfClass({"MovieButton", "MovieButtonDisabled"}))
    EXPECT_GE(library->find(symbol)->timeline.totalFrames, 3) << symbol;
  // The disabled variant already passed the minimum of three above; here it needs a fourth frame.
  for (const auto& symbol : symbolsOfClass({"MovieButtonDisabled"}))
    EXPECT_GE(library->find(symbol)->timeline.totalFrames, 4) << symbol;
  for (const auto& symbol : symbolsOfClass({"MovieButtonCheck"}))
    EXPECT_GE(library->find(symbol)->timeline.totalFrames, 2) << symbol;
  std::set<std::string> thumbClasses;
  // The class names are taken from the table of kinds, so a kind added there is checked without a
  // change here.
  for (const auto& kind : ThumbButton::kinds()) thumbClasses.insert(kind.className);
  for (const auto& symbol : symbolsOfClass(thumbClasses))
    EXPECT_GE(library->find(symbol)->timeline.totalFrames, 3) << symbol;
}

TEST_F(ArtworkNames, ThePauseOverlayHasItsPanelAndButtons) {
  for (const char* symbol : {"PausePopUp", "PausePopUpNoSocial"}) {
    // Either overlay may be absent from the artwork, but one that exists must be complete. Its
    // buttons are looked up in the panel, not in the overlay itself.
    if (!library->find(symbol)) continue;
    auto overlay = library->createAs<platform::DisplayObjectContainer>(symbol);
    auto panel = platform::childAs<platform::DisplayObjectContainer>(*overlay, PauseOverlay::POP_UP);
    ASSERT_TRUE(panel) << symbol;
    for (const char* name : {PauseOverlay::RESUME_BUTTON, PauseOverlay::MORE_GAMES_BUTTON, PauseOverlay::LOGO_BUTTON})
      expectButton(*panel, name, symbol);
  }
  if (library->find("PauseButton")) {
    EXPECT_TRUE(library->createAs<MovieButton>("PauseButton"));
  }
}

TEST_F(ArtworkNames, TheGateAndTheFocusLayerHaveWhatTheirCodeLooksUp) {
  auto gate = library->createAs<GrownUpsGate>(GrownUpsGate::SYMBOL);
  ASSERT_TRUE(gate);
  for (const char* path : {GrownUpsGate::HOLD_BUTTON, GrownUpsGate::CLOSE_BUTTON})
    EXPECT_TRUE(std::dynamic_pointer_cast<MovieButton>(Util::getDisplayObjectByPath(gate.get(), path))) << path;
  auto meter = std::dynamic_pointer_cast<platform::MovieClip>(
      Util::getDisplayObjectByPath(gate.get(), GrownUpsGate::HOLD_METER));
  ASSERT_TRUE(meter);
  EXPECT_GE(meter->totalFrames(), 2) << "empty and full";
  auto focus = library->createAs<KeyboardFocus>(KeyboardFocus::SYMBOL);
  ASSERT_TRUE(focus);
  EXPECT_TRUE(focus->getChildByName(KeyboardFocus::RING));
}

TEST_F(ArtworkNames, MissionMarkersNameTheirMission) {
  for (const auto& symbol : symbolsOfClass({"MissionPicture"}))
    EXPECT_GE(library->find(symbol)->timeline.totalFrames, 5) << symbol;
  const auto markers = symbolsOfClass({"MissionMarker"});
  for (const auto& symbol : markers) EXPECT_GE(library->find(symbol)->timeline.totalFrames, 2) << symbol;
  // Markers are recognised by the symbol a placement uses, so placements in all symbols, layers
  // and keyframes are searched, not just those of known screens.
  const std::set<std::string> markerSymbols(markers.begin(), markers.end());
  for (const auto& name : library->symbolNames())
    for (const auto& layer : library->find(name)->timeline.layers)
      for (const auto& keyframe : layer.keyframes)
        for (const auto& placement : keyframe.placements)
          if (markerSymbols.count(placement.symbol)) {
            auto it = placement.properties.find(MissionMarker::MISSION);
            // Must stop the test here, because the end iterator may not be dereferenced below.
            ASSERT_NE(it, placement.properties.end()) << name << ": a marker without its mission";
            // Gives null when the property holds something other than a number, so a mission
            // written as text fails the check instead of throwing.
            const double* mission = std::get_if<double>(&it->second);
            EXPECT_TRUE(mission && *mission >= 1 && *mission <= 5) << name;
          }
}

}  // namespace

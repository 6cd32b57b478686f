#pragma once
// What the tests of the clip buttons and the shell share: the game's classes, a runtime driven
// tick by tick through the real input path, small libraries made in code, and a root that counts
// the calls of its handlers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/base_main.h"
#include "game/game_classes.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/audio/audio_test_support.h"
#include "platform/library/symbol_library.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"
#include "support/library_builder.h"

namespace shell_test {

using testing_support::clipDef;
using testing_support::key;
using testing_support::place;

constexpr const char* BOX = "Box";

// A root whose link and advert handlers count their calls.
class CountingRoot : public odelia::BaseMain {
 public:
  void construct() override {
    BaseMain::construct();
    becomeSingleton();
  }
  void handleGamesClick(platform::MouseEvent*) override { ++games; }
  void handleThumbClick(platform::MouseEvent*) override { ++thumbs; }
  void handleLogoClick(platform::MouseEvent*) override { ++logos; }
  void handleFacebookPause(platform::MouseEvent*) override { ++social; }
  void admob_call() override { ++adverts; }
  int games = 0, thumbs = 0, logos = 0, social = 0, adverts = 0;
};

// A placement with extra properties.
inline platform::Placement placeWith(const std::string& symbol, const std::string& name,
                                     std::map<std::string, platform::PropertyValue> properties, double x = 0,
                                     double y = 0) {
  platform::Placement p = place(symbol, name, x, y);
  p.properties = std::move(properties);
  return p;
}

// A clip of `frames` frames whose one layer shows a 40 x 40 box round its origin on every frame.
inline platform::SymbolDef boxClip(const std::string& name, const std::string& className, int frames = 4) {
  return clipDef(name, frames, {{"face", {key(1, {place(BOX, "")})}}}, {}, className);
}

class ShellTest : public audio_test::NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    odelia::registerGameClasses();
    library->add(testing_support::boxDef(BOX, {-20, -20, 40, 40}));
    for (const char* cls : {"MovieButton", "MovieButtonCheck", "MovieButtonDisabled"}) library->add(boxClip(cls, cls));
  }
  void TearDown() override {
    runtime.stage().removeAllChildren();
    NullDeviceTest::TearDown();
  }

  // A root on the stage below everything else, as the game has.
  std::shared_ptr<CountingRoot> makeRoot(const std::string& version = odelia::BaseMain::FLASH_VERSION) {
    auto root = std::make_shared<CountingRoot>();
    root->construct();
    root->version = version;
    return root;
  }

  template <class T = platform::DisplayObject>
  std::shared_ptr<T> show(const std::string& symbol, double x = 400, double y = 300) {
    auto object = library->create(symbol);
    object->setPosition({x, y});
    runtime.stage().addChild(object);
    return std::dynamic_pointer_cast<T>(object);
  }

  void ticks(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.tick();
  }
  void seconds(double s) { ticks(static_cast<int>(std::lround(s * platform::Stage::FRAME_RATE))); }

  platform::Point pointOn(const platform::DisplayObject& object) {
    auto point = platform::pointOnObject(runtime.input(), object);
    EXPECT_TRUE(point) << "'" << object.name() << "' cannot be reached by the pointer";
    return point.value_or(platform::Point{-1, -1});
  }
  void pointer(platform::InputEvent::Kind kind, platform::Point at) {
    runtime.input().queue(platform::InputEvent::at(kind, at));
  }
  // Each gesture is queued and played by one tick.
  void press(const platform::DisplayObject& object) { pressAt(pointOn(object)); }
  void pressAt(platform::Point at) {
    pointer(platform::InputEvent::Kind::PointerMove, at);
    pointer(platform::InputEvent::Kind::PointerDown, at);
    ticks();
  }
  void release(const platform::DisplayObject& object) { releaseAt(pointOn(object)); }
  void releaseAt(platform::Point at) {
    pointer(platform::InputEvent::Kind::PointerMove, at);
    pointer(platform::InputEvent::Kind::PointerUp, at);
    ticks();
  }
  void click(const platform::DisplayObject& object) {
    const platform::Point at = pointOn(object);
    pointer(platform::InputEvent::Kind::PointerMove, at);
    pointer(platform::InputEvent::Kind::PointerDown, at);
    pointer(platform::InputEvent::Kind::PointerUp, at);
    ticks();
  }
  void moveTo(platform::Point at) {
    pointer(platform::InputEvent::Kind::PointerMove, at);
    ticks();
  }

  // The registered click sound, made audible for the test.
  std::shared_ptr<odelia::SoundTrack> clickSound() {
    static const auto sound = platform::Sound::fromFrames(audio_test::distinctFrames(44100));
    return odelia::SoundList::singleton().addSound(sound, "Click", false, 0.3);
  }

  std::shared_ptr<platform::SymbolLibrary> library = std::make_shared<platform::SymbolLibrary>();
  platform::Runtime runtime;
};

}  // namespace shell_test

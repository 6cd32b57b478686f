#include "demo/demo_classes.h"

#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"

namespace odelia::demo {

namespace {

// Turns three degrees a tick once its first frame has run: the frame script, attached at run
// time, starts an enter-frame listener.
class DemoSpinner : public platform::MovieClip {
 public:
  void construct() override {
    addFrameScript(1, [this] {
      if (turner_) return;
      turner_ = platform::makeListener([this](platform::Event&) { setRotation(rotation() + 3); });
      addEventListener(platform::Event::ENTER_FRAME, turner_);
    });
  }

 private:
  platform::Listener turner_;
};

}  // namespace

void registerDemoClasses() { platform::ClassRegistry::instance().define<DemoSpinner>("DemoSpinner"); }

}  // namespace odelia::demo

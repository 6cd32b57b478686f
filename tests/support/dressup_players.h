#pragma once
// A child at the wardrobe or the flower shop, pressing the screen's buttons through the real
// input path: she opens pages, puts items on and takes them off, picks colours, paints with a
// few dabs somewhere on the zone, and waits for each page change to finish before the next
// press, hesitating a little (a random few ticks) between presses.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dressup/makeover.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "platform/display/stage.h"

namespace dressup_test {

class ChildDresser {
 public:
  // A page change: half a second out, half a second in; the panel's slide adds half a second.
  static constexpr int PAGE_CHANGE_TICKS = 32;
  static constexpr int PANEL_SLIDE_TICKS = 16;
  static constexpr int ZOOM_TICKS = 22;
  static constexpr int SHORTEST_PAUSE = 3;
  static constexpr int LONGEST_PAUSE = 12;

  using ScreenOf = std::function<std::shared_ptr<odelia::Makeover>()>;

  ChildDresser(platform::Runtime& runtime, ScreenOf screen, unsigned seed)
      : runtime_(runtime), screen_(std::move(screen)), chance_(seed) {}

  // Presses the screen's child of that name; false when the page has no such child or the
  // pointer cannot reach it.
  bool press(const std::string& name) {
    auto dressup = screen_();
    auto target = dressup ? dressup->getChildByName(name) : nullptr;
    if (!target) return false;
    hesitate();
    return clickOn(*target);
  }
  // Presses the page button and waits until its page has come in.
  bool openPage(int n) {
    const bool firstPage = !screen_()->panelIn();
    if (!press("frame" + std::to_string(n))) return false;
    ticks(PAGE_CHANGE_TICKS + (firstPage ? PANEL_SLIDE_TICKS : 0));
    return screen_()->currentFrame() == n + 1;
  }
  // An arrow, a sub button or "close": a press and its page change.
  bool turnPage(const std::string& name) {
    if (!press(name)) return false;
    ticks(PAGE_CHANGE_TICKS);
    return true;
  }
  // An item button: on when she does not wear it, off when she does.
  bool toggle(int category, int item) { return press(itemButton(category, item)); }
  // Chooses the paint colour, waits for the zoom, then dabs on the zone.
  bool paint(int category, int colour, int dabs) {
    if (!press(itemButton(category, colour))) return false;
    ticks(ZOOM_TICKS);
    auto body = screen_()->body();
    auto zone = body ? body->getChildByName(odelia::Makeover::CATEGORY_ZONE_TAG) : nullptr;
    if (!zone) return false;
    for (int dab = 0; dab < dabs; ++dab) {
      hesitate();
      if (!clickOn(*zone)) return false;
    }
    return true;
  }
  // Presses the item buttons of the page shown in a random order, each once.
  int tryEverythingOnThePage() {
    std::vector<std::string> items;
    for (const auto& child : screen_()->children())
      if (child->name().starts_with(odelia::Makeover::BUTTON_CAT_TAG)) items.push_back(child->name());
    std::shuffle(items.begin(), items.end(), chance_);
    int pressed = 0;
    for (const auto& name : items) pressed += press(name) ? 1 : 0;
    return pressed;
  }

  static std::string itemButton(int category, int item) {
    return "cat" + std::to_string(category) + "_" + std::to_string(item);
  }

 private:
  bool clickOn(const platform::DisplayObject& target) {
    auto point = platform::pointOnObject(runtime_.input(), target);
    if (!point) return false;
    for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                      platform::InputEvent::Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *point));
    ticks(1);
    return true;
  }
  void hesitate() { ticks(std::uniform_int_distribution(SHORTEST_PAUSE, LONGEST_PAUSE)(chance_)); }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) runtime_.tick();
  }

  platform::Runtime& runtime_;
  ScreenOf screen_;
  std::mt19937 chance_;
};

}  // namespace dressup_test

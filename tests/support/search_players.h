#pragma once
// Players for the hidden-object scenes, clicking through the real input path, one decision a tick:
// a keen player who clicks the sought object the moment it is in view, and a child who looks at the
// item shown, waits for the matching object to come into view, reacts late and clicks where the
// object was a moment before, a little off.

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/movie_button.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "search/hidden_objects.h"

namespace search_test {

// The sought object of the scene, or null once every item is found.
inline std::shared_ptr<odelia::MovieButton> soughtObject(const odelia::HiddenObjects& scene) {
  const std::string name = std::string(odelia::HiddenObjects::BUTTON_TAG) + "_" + std::to_string(scene.soughtNumber());
  for (const auto& object : scene.obj())
    if (object->name() == name) return object;
  return nullptr;
}

// Where the object's drawing is centred on the stage: its origin.
inline platform::Point stageCentre(const platform::DisplayObject& object) { return object.localToGlobal({0, 0}); }

// Well inside the stage, where a player sees it whole.
inline bool inView(const platform::DisplayObject& object) {
  if (!object.stage() || object.scaleX() == 0) return false;
  const platform::Point at = stageCentre(object);
  constexpr double margin = 40;
  return at.x > margin && at.x < 800 - margin && at.y > margin && at.y < 600 - margin;
}

inline void clickAt(platform::Runtime& runtime, platform::Point at) {
  using Kind = platform::InputEvent::Kind;
  for (Kind kind : {Kind::PointerMove, Kind::PointerDown, Kind::PointerUp})
    runtime.input().queue(platform::InputEvent::at(kind, at));
}

// Clicks the sought object wherever the pointer reaches it, as soon as it is in view and the
// objects are not resting.
class KeenSearcher {
 public:
  explicit KeenSearcher(platform::Runtime& runtime) : runtime_(runtime) {}

  void play(const odelia::HiddenObjects& scene) {
    auto target = soughtObject(scene);
    if (!target || !target->enabled() || !inView(*target)) return;
    if (auto at = platform::pointOnObject(runtime_.input(), *target)) clickAt(runtime_, *at);
  }

 private:
  platform::Runtime& runtime_;
};

// A young player: looks at the item shown; once the matching object is in view, takes 0.4 to 1
// second to react, then clicks where the object was 0.15 to 0.3 seconds before the click, some
// units off in each direction. After a click that did not find it, looks again.
class ChildSearcher {
 public:
  static constexpr int FASTEST_REACTION = 12;  // ticks: 0.4 s
  static constexpr int SLOWEST_REACTION = 30;  // 1 s
  static constexpr int SHORTEST_LAG = 5;       // about 0.15 s
  static constexpr int LONGEST_LAG = 9;        // 0.3 s
  static constexpr double SCATTER = 8;         // units, one standard deviation each way

  ChildSearcher(platform::Runtime& runtime, unsigned seed) : runtime_(runtime), chance_(seed) {}

  // Called once before every tick.
  void play(const odelia::HiddenObjects& scene) {
    ++tick_;
    auto target = soughtObject(scene);
    if (target != target_.lock()) {
      target_ = target;
      seen_.clear();
      plan_.reset();
    }
    if (!target) return;
    seen_.push_front(stageCentre(*target));
    if (seen_.size() > LONGEST_LAG + 1) seen_.pop_back();
    if (!plan_ && inView(*target))
      plan_ = Plan{tick_ + pick(FASTEST_REACTION, SLOWEST_REACTION), pick(SHORTEST_LAG, LONGEST_LAG)};
    if (!plan_ || tick_ < plan_->clickAt) return;
    const platform::Point was = seen_[std::min<size_t>(static_cast<size_t>(plan_->lag), seen_.size() - 1)];
    std::normal_distribution<double> off(0, SCATTER);
    clickAt(runtime_, {was.x + off(chance_), was.y + off(chance_)});
    ++clicks_;
    restingClicks_ += target->enabled() ? 0 : 1;
    plan_.reset();
  }

  int clicks() const { return clicks_; }
  // Clicks while the objects rest after a feedback, which nothing answers.
  int restingClicks() const { return restingClicks_; }

 private:
  struct Plan {
    int clickAt;
    int lag;
  };
  int pick(int low, int high) { return std::uniform_int_distribution(low, high)(chance_); }

  platform::Runtime& runtime_;
  std::mt19937 chance_;
  int tick_ = 0;
  int clicks_ = 0;
  int restingClicks_ = 0;
  std::weak_ptr<odelia::MovieButton> target_;
  std::deque<platform::Point> seen_;
  std::optional<Plan> plan_;
};

}  // namespace search_test

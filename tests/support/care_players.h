#pragma once
// A child playing a care game through the real input path, one decision a tick: looks for the
// tool button that is offered, takes a moment to notice it, reaches for it and clicks it; then
// rubs the zones back and forth at a child's speed, row after row where a zone can be touched,
// overshooting the edges, pausing now and then
// and sometimes straying off the body altogether, until the tool is done. The pointer reports
// come as a 125 Hz mouse gives them, several a tick along the way the hand went. Keeps how long
// each tool and the whole screen took.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "care/care_screen.h"
#include "care/care_tools.h"
#include "core/movie_button.h"
#include "platform/app/input_event.h"
#include "platform/app/runtime.h"

namespace care_test {

class ChildRubber {
 public:
  static constexpr int FASTEST_REACTION = 10;  // ticks: a third of a second
  static constexpr int SLOWEST_REACTION = 30;  // a second
  static constexpr double SLOWEST_HAND = 7;    // units a tick: about 200 a second
  static constexpr double FASTEST_HAND = 14;   // about 400 a second
  static constexpr double OVERSHOOT = 0.15;    // of the zone's width, beyond either edge
  static constexpr double PAUSE_CHANCE = 1.0 / 75;
  static constexpr double STRAY_CHANCE = 1.0 / 120;
  static constexpr int MOUSE_125_HZ = 4;  // reports a tick, at 30 ticks a second
  static constexpr int LOOK_AGAIN_TICKS = 60;

  struct ToolTime {
    std::string button;
    int ticks;  // from the press to the tool's end
  };

  ChildRubber(platform::Runtime& runtime, unsigned seed, int reportsPerTick = MOUSE_125_HZ)
      : runtime_(runtime), chance_(seed), reportsPerTick_(reportsPerTick) {}

  // Decides what the hand does in the coming tick and queues it; call before every tick.
  void play(odelia::CareScreen& screen) {
    ++tick_;
    if (pressed_) return release();
    const auto& tool = screen.toolInUse();
    if (tool && tool->inUse()) return rub(screen);
    if (tool && tool != finished_) finishTool(tool);
    auto offered = offeredButton(screen);
    if (!offered) return;
    if (offered.get() != noticed_.lock().get()) notice(offered);
    if (tick_ < reachAt_) return;
    if (reach(centreOf(*offered))) press(offered);
  }

  const std::vector<ToolTime>& times() const { return times_; }
  int ticksPlayed() const { return tick_; }

 private:
  using Point = platform::Point;

  std::shared_ptr<odelia::MovieButton> offeredButton(odelia::CareScreen& screen) const {
    for (const auto& child : screen.steps().children())
      if (auto button = std::dynamic_pointer_cast<odelia::MovieButton>(child);
          button && button->enabled() && button->clickFunction && button->visible())
        return button;
    return nullptr;
  }

  void notice(const std::shared_ptr<odelia::MovieButton>& button) {
    noticed_ = button;
    reachAt_ = tick_ + std::uniform_int_distribution(FASTEST_REACTION, SLOWEST_REACTION)(chance_);
    speed_ = std::uniform_real_distribution(SLOWEST_HAND, FASTEST_HAND)(chance_) * 2;  // reaching is quicker
  }

  // Moves the hand towards the point; true once it is there.
  bool reach(Point target) {
    const double dx = target.x - hand_.x, dy = target.y - hand_.y, far = std::hypot(dx, dy);
    if (far <= speed_) {
      moveHand(target);
      return true;
    }
    moveHand({hand_.x + dx / far * speed_, hand_.y + dy / far * speed_});
    return false;
  }

  void press(const std::shared_ptr<odelia::MovieButton>& button) {
    queue(platform::InputEvent::Kind::PointerDown, hand_);
    pressed_ = true;
    pressedName_ = button->name();
    pressTick_ = tick_;
    sweep_.reset();
  }
  void release() {
    queue(platform::InputEvent::Kind::PointerUp, hand_);
    pressed_ = false;
  }
  void finishTool(const std::shared_ptr<odelia::CareTool>& tool) {
    finished_ = tool;
    times_.push_back({pressedName_, tick_ - pressTick_});
  }

  // Back and forth across a zone, along one of the rows where it can be touched, a new row at
  // each turn; with pauses and strays.
  void rub(odelia::CareScreen& screen) {
    if (pausedUntil_ > tick_) return;
    if (std::bernoulli_distribution(PAUSE_CHANCE)(chance_)) {
      pausedUntil_ = tick_ + std::uniform_int_distribution(8, 25)(chance_);
      return;
    }
    auto zone = zoneToRub(screen);
    if (!zone) return;
    if (!sweep_ || sweep_->zone != zone.get()) startSweep(*zone);
    if (sweep_->rows.empty()) return;
    const Row& row = sweep_->rows[sweep_->row];
    if (strayUntil_ > tick_) {
      reach({(row.left + row.right) / 2, row.y - 120});
      return;
    }
    if (std::bernoulli_distribution(STRAY_CHANCE)(chance_))
      strayUntil_ = tick_ + std::uniform_int_distribution(5, 15)(chance_);
    const double margin = (row.right - row.left) * OVERSHOOT + 4;
    if (!reach({sweep_->rightwards ? row.right + margin : row.left - margin, row.y})) return;
    sweep_->rightwards = !sweep_->rightwards;
    sweep_->row = pickRow(sweep_->rows.size());
  }

  // Where the zone takes the pointer: for each row of a coarse grid over its bounds, the leftmost
  // and rightmost points at which the zone is what the pointer would touch.
  void startSweep(const platform::DisplayObject& zone) {
    sweep_ = Sweep{&zone, {}, 0, true};
    const platform::Rect box = zone.getBounds(&runtime_.stage());
    for (double y = box.y + GRID / 2; y < box.y + box.height; y += GRID) {
      std::optional<Row> row;
      for (double x = box.x + GRID / 2; x < box.x + box.width; x += GRID) {
        if (runtime_.input().targetAt({x, y}).get() != &zone) continue;
        if (!row) row = Row{y, x, x};
        row->right = x;
      }
      if (row) sweep_->rows.push_back(*row);
    }
    sweep_->row = pickRow(sweep_->rows.size());
    speed_ = std::uniform_real_distribution(SLOWEST_HAND, FASTEST_HAND)(chance_);
  }
  size_t pickRow(size_t rows) { return rows ? std::uniform_int_distribution<size_t>(0, rows - 1)(chance_) : 0; }

  // The zone a child would rub: the first part not yet done for tools that finish zone by zone,
  // the first zone for the others (the foam to rinse lies there). When every part looks done but
  // the tool is not, the child goes over the zones one after another, two seconds each.
  std::shared_ptr<platform::DisplayObject> zoneToRub(odelia::CareScreen& screen) const {
    const bool byZone = pressedName_.starts_with(odelia::CareTool::MOVE_BUTTON_TAG) ||
                        pressedName_.starts_with(odelia::CareTool::SHOWER_BUTTON_TAG);
    const auto zone = [&](int i) {
      return screen.body().getChildByName(odelia::CareScreen::ZONE_TAG + std::to_string(i));
    };
    int zones = 0;
    while (zone(zones + 1)) ++zones;
    if (zones == 0) return nullptr;
    if (!byZone) return zone(1);
    for (int i = 1; i <= zones; ++i)
      if (auto item = screen.body().getChildByName(odelia::CareScreen::ITEM_TAG + std::to_string(i));
          item && item->alpha() < 1)
        return zone(i);
    return zone(tick_ / LOOK_AGAIN_TICKS % zones + 1);
  }

  static Point centreOf(const platform::DisplayObject& object) {
    const platform::Rect box = object.getBounds(object.stage());
    return {box.x + box.width / 2, box.y + box.height / 2};
  }

  // The hand's way this tick, reported as the mouse reports it.
  void moveHand(Point to) {
    for (int i = 1; i <= reportsPerTick_; ++i) {
      const double t = double(i) / reportsPerTick_;
      queue(platform::InputEvent::Kind::PointerMove, {hand_.x + (to.x - hand_.x) * t, hand_.y + (to.y - hand_.y) * t});
    }
    hand_ = to;
  }
  void queue(platform::InputEvent::Kind kind, Point at) { runtime_.input().queue(platform::InputEvent::at(kind, at)); }

  static constexpr double GRID = 8;
  struct Row {
    double y, left, right;
  };
  struct Sweep {
    const platform::DisplayObject* zone;
    std::vector<Row> rows;
    size_t row;
    bool rightwards;
  };

  platform::Runtime& runtime_;
  std::mt19937 chance_;
  int reportsPerTick_;
  int tick_ = 0;
  Point hand_{400, 300};
  double speed_ = SLOWEST_HAND;
  std::weak_ptr<odelia::MovieButton> noticed_;
  int reachAt_ = 0;
  bool pressed_ = false;
  std::string pressedName_;
  int pressTick_ = 0;
  std::shared_ptr<odelia::CareTool> finished_;  // held, so that a new tool is never taken for it
  std::optional<Sweep> sweep_;
  int pausedUntil_ = 0;
  int strayUntil_ = 0;
  std::vector<ToolTime> times_;
};

}  // namespace care_test

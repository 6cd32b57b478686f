#pragma once
// Players for the race, steering with the arrow keys through the real input path, one decision a
// tick: a keen player who watches the next pickup all the time, and a child who glances at each
// quest item once, when it comes into view, and steers towards it late and roughly.

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/input.h"
#include "platform/app/input_event.h"
#include "platform/app/runtime.h"
#include "race/collectable.h"
#include "race/player.h"
#include "race/qitem.h"
#include "race/world_game.h"

namespace race_test {

// Holds at most one of UP and DOWN, as a finger on the arrow keys does.
class ArrowKeys {
 public:
  explicit ArrowKeys(platform::Runtime& runtime) : runtime_(runtime) {}

  void hold(const std::string& key) {
    if (held_ == key) return;
    letGo();
    send(platform::InputEvent::Kind::KeyDown, key);
    held_ = key;
  }
  void letGo() {
    if (held_.empty()) return;
    send(platform::InputEvent::Kind::KeyUp, held_);
    held_.clear();
  }

 private:
  void send(platform::InputEvent::Kind kind, const std::string& key) {
    runtime_.input().queue(platform::InputEvent::key(kind, *odelia::Input::keyCode(key)));
  }
  platform::Runtime& runtime_;
  std::string held_;
};

// Steers every tick towards the nearest pickup still ahead of the car that it has not taken.
class KeenDriver {
 public:
  explicit KeenDriver(platform::Runtime& runtime) : keys_(runtime) {}

  template <class Pickup>
  void steer(const odelia::WorldGame& world, const std::vector<std::shared_ptr<Pickup>>& pickups) {
    const odelia::Player& car = *world.player();
    const Pickup* target = nullptr;
    for (const auto& pickup : pickups)
      if (!pickup->collected && pickup->x() > car.x() - 60 && (!target || pickup->x() < target->x()))
        target = pickup.get();
    const double dy = target ? target->y() - car.y() : 0;
    if (dy > 8)
      keys_.hold("DOWN");
    else if (dy < -8)
      keys_.hold("UP");
    else
      keys_.letGo();
  }

 private:
  ArrowKeys keys_;
};

// A young player who has learnt to drive at the left of the road, where the items come into view
// sooner: notices each quest item once, as it appears at the right edge; some ticks later starts
// pushing UP or DOWN towards where it saw the item, and lets go after a guess of the time it
// takes (up to two fifths too short or too long). Deals with one item at a time.
class ChildDriver {
 public:
  static constexpr double VIEW_RIGHT_EDGE = 840;
  static constexpr int FASTEST_REACTION = 10;  // ticks: a third of a second
  static constexpr int SLOWEST_REACTION = 18;  // six tenths of a second
  static constexpr double GUESS_ERROR = 0.4;
  static constexpr double CLOSE_ENOUGH = 20;

  ChildDriver(platform::Runtime& runtime, unsigned seed) : keys_(runtime), chance_(seed) {}

  // Lets go of any key still held: at the end of the race.
  void letGo() { keys_.letGo(); }

  void steer(const odelia::WorldGame& world) {
    ++tick_;
    noticeNewItems(world);
    if (!atTheLeft_) {
      atTheLeft_ = !world.beginRace() && world.player()->x() <= odelia::Player::MIN_X;
      if (!atTheLeft_) return keys_.hold("LEFT");
      keys_.letGo();
    }
    if (plan_ && tick_ >= plan_->releaseAt) {
      keys_.letGo();
      plan_.reset();
    }
    if (!plan_) planNext(world);
    if (plan_ && tick_ >= plan_->pressAt && tick_ < plan_->releaseAt) keys_.hold(plan_->key);
  }

 private:
  struct Plan {
    std::string key;
    int pressAt, releaseAt;
  };

  void noticeNewItems(const odelia::WorldGame& world) {
    for (const auto& item : world.qItemVector())
      if (item->x() < VIEW_RIGHT_EDGE && seen_.insert(item).second) waiting_.push_back({item, tick_});
  }

  // Looks at the car and the oldest item still ahead of it, once, and decides what to press.
  void planNext(const odelia::WorldGame& world) {
    const odelia::Player& car = *world.player();
    while (!waiting_.empty()) {
      auto [weak, noticedAt] = waiting_.front();
      waiting_.erase(waiting_.begin());
      auto item = weak.lock();
      if (!item || item->collected || item->x() < car.x()) continue;
      const double dy = item->y() - car.y();
      if (std::abs(dy) < CLOSE_ENOUGH) return;
      const double perTick = car.WASDspeed * car.playerSpeed / odelia::Player::STEERING_SPEED_UNIT;
      const double guess =
          std::abs(dy) / perTick * std::uniform_real_distribution(1 - GUESS_ERROR, 1 + GUESS_ERROR)(chance_);
      const int reaction = std::uniform_int_distribution(FASTEST_REACTION, SLOWEST_REACTION)(chance_);
      const int pressAt = std::max(tick_, noticedAt + reaction);
      plan_ = Plan{dy > 0 ? "DOWN" : "UP", pressAt, pressAt + std::max(1, int(std::lround(guess)))};
      return;
    }
  }

  ArrowKeys keys_;
  int tick_ = 0;
  bool atTheLeft_ = false;
  std::mt19937 chance_;
  std::set<std::weak_ptr<odelia::Qitem>, std::owner_less<>> seen_;
  std::vector<std::pair<std::weak_ptr<odelia::Qitem>, int>> waiting_;
  std::optional<Plan> plan_;
};

}  // namespace race_test

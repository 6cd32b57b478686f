/*
 * Holds its values in a map whose names are fixed at construction, so tests can drive tweens and
 * paths and read back what they wrote.
 */
#pragma once
// A stand-in for a display object or a sound: named numeric properties, only those it was given.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/tween/tweenable.h"

class FakeTweenable : public platform::Tweenable {
 public:
  explicit FakeTweenable(std::map<std::string, double> properties) : properties_(std::move(properties)) {}

  static std::shared_ptr<FakeTweenable> make(std::map<std::string, double> properties = {{"x", 0}, {"y", 0}}) {
    return std::make_shared<FakeTweenable>(std::move(properties));
  }

  std::optional<double> numericProperty(const std::string& name) const override {
    auto found = properties_.find(name);
    if (found == properties_.end()) return std::nullopt;
    return found->second;
  }

  // Writes only to a name that is already there; an unknown one is refused with false and never
  // added.
  bool setNumericProperty(const std::string& name, double value) override {
    auto found = properties_.find(name);
    if (found == properties_.end()) return false;
    found->second = value;
    return true;
  }

  // Throws std::out_of_range for an unknown name, so a misspelt property fails the test instead of
  // reading as 0.
  double operator[](const std::string& name) const { return properties_.at(name); }

 private:
  std::map<std::string, double> properties_;
};

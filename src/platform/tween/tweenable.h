#pragma once
// Anything whose numeric properties a tween can drive, addressed by name ("x", "alpha", "volume").

#include <optional>
#include <string>

namespace platform {

class Tweenable {
 public:
  virtual ~Tweenable() = default;
  // The property's value, or nothing when the object has no such numeric property.
  virtual std::optional<double> numericProperty(const std::string& name) const = 0;
  // Returns false when the object has no such numeric property.
  virtual bool setNumericProperty(const std::string& name, double value) = 0;
};

}  // namespace platform

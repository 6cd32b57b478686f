#pragma once
// The advert extension. No advertising network runs on the desktop: initialising it and asking
// for an interstitial are written to the trace, and nothing is sent anywhere.

#include <string>

namespace odelia {

class AdvertExtension {
 public:
  static AdvertExtension& singleton();
  void initialize(const std::string& unitId);
  void loadInterstitial(const std::string& first, const std::string& second);
};

}  // namespace odelia

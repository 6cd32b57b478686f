#pragma once
// The root of the desktop build: frame 1 moves on at once, frame 2 holds the preloader (and asks
// for the first interstitial advert), frame 3 the game clip with the transition clip above it.
// Its link handlers build the outbound addresses from Const and open them.

#include "core/base_main.h"

namespace odelia {

class MainFlash : public BaseMain {
 public:
  // Appended to store and thumbnail links; empty in this build.
  static constexpr const char* analitics = "";

  void construct() override;

  // ALTERNATE_LINK when set, else the developer page with the analytics suffix. The zone label
  // of the pressed button or its parent would add a zone suffix, which is empty in this build.
  void handleGamesClick(platform::MouseEvent* event = nullptr) override;
  // The pressed thumbnail's thumbLink, the analytics suffix and its thumbName, joined.
  void handleThumbClick(platform::MouseEvent* event = nullptr) override;
  // Marks the pressed button's zone label "logo", then opens the games link.
  void handleLogoClick(platform::MouseEvent* event = nullptr) override;
  // Opens the maker's social page.
  void handleFacebookPause(platform::MouseEvent* event = nullptr) override;
  // Asks the advert extension for an interstitial of the advert unit.
  void admob_call() override;

  // The advert extension has been initialised.
  bool adsloaded = false;

 private:
  void startAdverts();
};

}  // namespace odelia

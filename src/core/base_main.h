#pragma once
// The application root: the outermost clip, which holds the build's platform variant and offers
// every screen the outbound-link and advert handlers through BaseMain::singleton(). Here the
// handlers do nothing; the root of a build overrides them.

#include <functional>
#include <memory>
#include <string>

#include "platform/display/movie_clip.h"
#include "platform/events/event.h"

namespace odelia {

class BaseMain : public platform::MovieClip {
 public:
  static constexpr const char* FLASH_VERSION = "flash";
  static constexpr const char* ANDROID_GOOGLE_VERSION = "google";
  static constexpr const char* ANDROID_AMAZON_VERSION = "amazon";
  static constexpr const char* ANDROID_FGL_VERSION = "fgl";
  static constexpr const char* IOS_FREE_VERSION = "ios_free";
  static constexpr const char* IOS_HD_VERSION = "ios_hd";
  static constexpr const char* MAIN_MASK = "mainMask";

  using Handler = void (BaseMain::*)(platform::MouseEvent* event);

  // The root, while it exists.
  static std::shared_ptr<BaseMain> singleton();
  // The root's variant; the desktop build's when there is no root.
  static std::string currentVersion();
  // A click callback that runs the handler on the root of the moment (nothing when there is none).
  static std::function<void(platform::MouseEvent&)> callback(Handler handler);

  // When loading is complete, draws into the child "mainMask" the content's rectangle, which masks the root.
  void construct() override;

  virtual void handleGamesClick(platform::MouseEvent* event = nullptr);
  virtual void handleThumbClick(platform::MouseEvent* event = nullptr);
  virtual void handleLogoClick(platform::MouseEvent* event = nullptr);
  virtual void handleFacebookPause(platform::MouseEvent* event = nullptr);
  // Asks for an interstitial advert.
  virtual void admob_call();

  std::string version = FLASH_VERSION;

 protected:
  void becomeSingleton();

 private:
  void drawMask();
};

}  // namespace odelia

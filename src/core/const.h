#pragma once
// The game's configuration. The constants are fixed; the addresses and identifiers are settings,
// kept by the runtime context, which the command line and tests may change before the game starts.

#include <array>
#include <string>

#include "platform/context.h"

namespace odelia {

struct Const {
  // The settings of the current runtime context.
  static Const& values() { return platform::Context::current().service<Const>(); }

  // The title's play button leads to the wardrobe instead of the first race.
  bool SKIP_FACIAL = false;
  // Spacing of coins and of traffic in the race.
  static constexpr int COIN_FREQUENCY = 150;
  static constexpr int CAR_FREQUENCY = 200;
  // File name stem of the saved picture.
  static constexpr const char* GAME_NAME = "odelia_big_day";

  // Links that leave the game open only past the grown-ups' gate (ODELIA_GROWN_UPS_GATE=off turns it off).
  bool GROWN_UPS_GATE = true;

  // The studio's web site, opened from the credits.
  std::string STUDIO_SITE = "https://studio.example/";
  // Store pages of the maker's titles, the first this game itself; the thumbnail buttons link
  // to them. Two buttons share the first title.
  std::array<std::string, 7> TITLE_STORE_PAGES = {
      "https://store.example/studio/odelia-big-day", "https://store.example/studio/odelia-big-day",
      "https://store.example/studio/bakery-friends", "https://store.example/studio/pony-parade",
      "https://store.example/studio/garden-party",   "https://store.example/studio/puppy-spa",
      "https://store.example/studio/ballet-star"};
  // The maker's developer page on the store.
  std::string DEVELOPER_PAGE = "https://store.example/studio";
  // Pages of a games portal; the thumbnail's name is added to the address.
  std::array<std::string, 2> PORTAL_PAGES = {"https://portal.example/games/girls?from=",
                                                           "https://portal.example/games/new?from="};

  // Outbound links. When not empty, ALTERNATE_LINK is the whole link of every more-games button.
  std::string ALTERNATE_LINK = "";
  std::string GAME_PORTAL_FLASH = DEVELOPER_PAGE;
  std::string GAME_PORTAL_GOOGLE = DEVELOPER_PAGE;
  std::string GAME_PORTAL_AMAZON = DEVELOPER_PAGE;
  std::string GAME_PORTAL_IOS = DEVELOPER_PAGE;
  std::string WEB_ID_GOOGLE = DEVELOPER_PAGE;
  std::string WEB_ID_IOS = DEVELOPER_PAGE;
  // The maker's page in the social network's app.
  std::string SOCIAL_PAGE_LINK = "fb://profile/000000000000000";

  // Promotional feed address of each variant; the desktop build has none, so it fetches nothing.
  std::string THUMB_URL_FLASH = "";
  std::string THUMB_URL_GOOGLE = DEVELOPER_PAGE;
  std::string THUMB_URL_AMAZON = DEVELOPER_PAGE;
  std::string THUMB_URL_IOS = DEVELOPER_PAGE;
  // When not empty, the feed address is the one of this variant instead of the root's (--variant).
  std::string FEED_VARIANT = "";

  // Adverts: the unit asked for interstitials, and the more-games banner's advert server. With
  // no server address (the default) the banner requests nothing.
  std::string ADVERT_UNIT_ID = "ca-app-pub-0000000000000000/0000000000";
  std::string ADVERT_SERVER = "";
  std::string BANNER_SITE_ID = "00000000000000000000000000000000";
  std::string BANNER_O = "0000000000000000";

  // Analytics settings of the phone and store builds; the desktop build sends nothing.
  std::string FLURRY_CODE_GOOGLE = "00000000000000000000";
  std::string FLURRY_CODE_AMAZON = "00000000000000000000";
  std::string FLURRY_CODE_IOS_FREE = "";
  std::string FLURRY_CODE_IOS_HD = "";
  std::string FLURRY_VERSION_GOOGLE = "0.1";
  std::string FLURRY_VERSION_AMAZON = "0.1";
  std::string FLURRY_VERSION_IOS_FREE = "0.1";
  std::string FLURRY_VERSION_IOS_HD = "0.1";
  std::string MOCHIBOT_CODE = "00000000";
  std::string MOCHIMEDIA_CODE = "0000000000000000";
  std::string GAME_CONTENT = "simple";
};

}  // namespace odelia

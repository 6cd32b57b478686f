#pragma once
// The game's static configuration. The addresses are settings: tests and builds may change them
// before the game starts.

#include <array>
#include <string>

namespace odelia {

struct Const {
  // The title's play button leads to the wardrobe instead of the first race.
  static inline bool SKIP_FACIAL = false;
  // Spacing of coins and of traffic in the race.
  static constexpr int coinFrequency = 150;
  static constexpr int carFrequency = 200;
  // File name stem of the saved picture.
  static constexpr const char* GAME_NAME = "odelia_big_day";

  // The studio's web site, opened from the credits.
  static inline std::string STUDIO_SITE = "https://studio.example/";
  // Store pages of the maker's titles, the first this game itself; the thumbnail buttons link
  // to them. Two buttons share the first title.
  static inline std::array<std::string, 7> TITLE_STORE_PAGES = {
      "https://store.example/studio/odelia-big-day", "https://store.example/studio/odelia-big-day",
      "https://store.example/studio/bakery-friends", "https://store.example/studio/pony-parade",
      "https://store.example/studio/garden-party",   "https://store.example/studio/puppy-spa",
      "https://store.example/studio/ballet-star"};
  // The maker's developer page on the store.
  static inline std::string DEVELOPER_PAGE = "https://store.example/studio";
  // Pages of a games portal; the thumbnail's name is added to the address.
  static inline std::array<std::string, 2> PORTAL_PAGES = {"https://portal.example/games/girls?from=",
                                                           "https://portal.example/games/new?from="};

  // Outbound links. When not empty, ALTERNATE_LINK is the whole link of every more-games button.
  static inline std::string ALTERNATE_LINK = "";
  static inline std::string GAME_PORTAL_FLASH = DEVELOPER_PAGE;
  static inline std::string GAME_PORTAL_GOOGLE = DEVELOPER_PAGE;
  static inline std::string GAME_PORTAL_AMAZON = DEVELOPER_PAGE;
  static inline std::string GAME_PORTAL_IOS = DEVELOPER_PAGE;
  static inline std::string WEB_ID_GOOGLE = DEVELOPER_PAGE;
  static inline std::string WEB_ID_IOS = DEVELOPER_PAGE;
  // The maker's page in the social network's app.
  static inline std::string SOCIAL_PAGE_LINK = "fb://profile/000000000000000";

  // Promotional feed address of each variant; the desktop build has none, so it fetches nothing.
  static inline std::string THUMB_URL_FLASH = "";
  static inline std::string THUMB_URL_GOOGLE = DEVELOPER_PAGE;
  static inline std::string THUMB_URL_AMAZON = DEVELOPER_PAGE;
  static inline std::string THUMB_URL_IOS = DEVELOPER_PAGE;
  // When not empty, the feed address is the one of this variant instead of the root's (--variant).
  static inline std::string FEED_VARIANT = "";

  // Adverts: the unit asked for interstitials, and the more-games banner's advert server. With
  // no server address (the default) the banner requests nothing.
  static inline std::string ADVERT_UNIT_ID = "ca-app-pub-0000000000000000/0000000000";
  static inline std::string ADVERT_SERVER = "";
  static inline std::string BANNER_SITE_ID = "00000000000000000000000000000000";
  static inline std::string BANNER_O = "0000000000000000";

  // Analytics settings of the phone and store builds; the desktop build sends nothing.
  static inline std::string FLURRY_CODE_GOOGLE = "00000000000000000000";
  static inline std::string FLURRY_CODE_AMAZON = "00000000000000000000";
  static inline std::string FLURRY_CODE_IOS_FREE = "";
  static inline std::string FLURRY_CODE_IOS_HD = "";
  static inline std::string FLURRY_VERSION_GOOGLE = "0.1";
  static inline std::string FLURRY_VERSION_AMAZON = "0.1";
  static inline std::string FLURRY_VERSION_IOS_FREE = "0.1";
  static inline std::string FLURRY_VERSION_IOS_HD = "0.1";
  static inline std::string MOCHIBOT_CODE = "00000000";
  static inline std::string MOCHIMEDIA_CODE = "0000000000000000";
  static inline std::string GAME_CONTENT = "simple";
};

}  // namespace odelia

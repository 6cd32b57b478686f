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
};

}  // namespace odelia

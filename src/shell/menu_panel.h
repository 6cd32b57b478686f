#pragma once
// The base of every screen and of the transition: wires the standard buttons the artwork may
// place on any screen (logo, more games, music switch) and shows up to six promotional
// thumbnails, which pop in and then pulse. A screen without one of them lacks that feature.

#include <array>
#include <memory>
#include <string>

#include "core/entity.h"
#include "core/movie_button.h"
#include "shell/feed_items.h"

namespace odelia {

class MenuPanel : public Entity {
 public:
  static constexpr const char* LOGO_BUTTON = "logo_button";
  static constexpr const char* GAMES_BUTTON = "games_button";
  static constexpr const char* MUSIC_BUTTON = "music_button";
  static constexpr const char* THUMB_TAG = "thumb";
  static constexpr int THUMB_COUNT = 6;
  // The zone label, an extra property read by the root's games handler.
  static constexpr const char* GAME_ZONE = "gameZone";

  using Thumbs = std::array<std::shared_ptr<MovieButton>, THUMB_COUNT>;

  // Stops the screen's own timeline where it is.
  void construct() override;

  // Wires the logo, games and music buttons by child name, shows the music switch in the music's
  // state (a click on any switch turns every switch on the stage), then initializeThumbs. Screens
  // call it again whenever their buttons change.
  void initializePanel();
  // Only when all six thumbnails exist: hides them, then fills them from the feed once it is complete.
  void initializeThumbs();
  // Sets up each thumbnail that has no callback yet, from its own artwork or from the feed.
  void makeThumbs(const FeedItems& feed);
  // Shows the thumbnail at scale 0, clickable as a whole, and pops it in.
  void setFinalThumb(MovieButton& thumb);
  // To scale 1 in half a second, then a pulse between 1 and 0.9 for ever. Null is ignored.
  static void animate(const std::shared_ptr<platform::DisplayObject>& thumb);

  void setGameZone(const std::string& zone) { setProperty(GAME_ZONE, zone); }
  std::string gameZone() const { return stringProperty(GAME_ZONE).value_or(""); }

  // "thumb1" to "thumb6" by child name; null where missing.
  Thumbs thumbs() const;

 protected:
  void create() override;
  // Ends the thumbnails' endless pulse with the screen.
  void destroy() override;

 private:
  void fillThumb(MovieButton& thumb, const FeedThumb& item);
};

}  // namespace odelia

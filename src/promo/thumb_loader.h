#pragma once
// The promotional feed: fetched once per run from the address of the build's variant, it gives
// each thumbnail place a link and a picture. The feed is complete when every item's picture has
// arrived (the advertising entry's picture is not waited for), or at once when the build has no
// feed address. One screen at a time waits for it, through onCompleteFunction.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/container.h"
#include "platform/net/picture_loader.h"
#include "platform/net/url_loader.h"
#include "promo/feed_document.h"

namespace odelia {

class ThumbLoader {
 public:
  static constexpr const char* NO_LINK = "Error.";

  static ThumbLoader& singleton();

  // Runs once: fetches the feed, or completes it at once when there is no address.
  void initialize();
  // The link of a place, NO_LINK when the feed was never parsed or has none there.
  std::string getLink(int place) const;
  // A new container holding the picture of a place once it has arrived; null otherwise. Each
  // call gives its own display object over the same pixels, so screens never take it from
  // each other.
  std::shared_ptr<platform::Sprite> getThumb(int place) const;
  // The feed address of the variant: --variant's when given, else the root's.
  static std::string loadUrl();

  bool isLoaded = false;
  // Called once the feed is complete; a later assignment replaces an earlier one.
  std::function<void()> onCompleteFunction;

  int totalThumbs() const { return totalThumbs_; }
  int thumbNumber() const { return thumbNumber_; }

 private:
  void loadComplete();
  void process(const FeedDocument& feed);
  void addEntry(int place, const FeedEntry& entry, bool counted);
  void thumbLoaded();
  void handleLoadComplete();

  bool initialized_ = false;
  std::shared_ptr<platform::net::UrlLoader> loader_;
  platform::Listener feedListener_;
  bool parsed_ = false;
  std::map<int, std::string> links_;
  // By link: a later entry with the same link replaces the earlier one's picture here, yet the
  // earlier load still runs and counts, so every loader is kept.
  std::map<std::string, std::shared_ptr<platform::net::PictureLoader>> thumbs_;
  std::vector<std::shared_ptr<platform::net::PictureLoader>> pictures_;
  int totalThumbs_ = 0;
  int thumbNumber_ = 0;
};

}  // namespace odelia

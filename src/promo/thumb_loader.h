#pragma once
// The promotional feed: fetched once per run from the address of the build's variant, it gives
// each thumbnail place a link and a picture. Only the pictures of the places a screen shows are
// fetched, a few at a time, one per link; the feed is complete when each of those places' item
// pictures has arrived or failed (the advertising entry's picture is not waited for; a failed
// picture leaves its place without one), or at once when the build has no feed address. One
// screen at a time waits for it, through onCompleteFunction.

#include <deque>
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
  // The places the screens show, "thumb1" to "thumb6".
  static constexpr int SHOWN_PLACES = 6;
  // Picture downloads running at once.
  static constexpr int PARALLEL_PICTURES = 2;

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

  // The item places shown, whose pictures the feed waits for; and those settled so far.
  int totalThumbs() const { return totalThumbs_; }
  int thumbNumber() const { return thumbNumber_; }
  // Picture downloads started so far.
  int picturesRequested() const { return picturesRequested_; }

 private:
  struct WantedPicture {
    std::string link;
    std::string address;
  };

  void loadComplete();
  void process(const FeedDocument& feed);
  void startPictures();
  void pictureSettled(const std::string& link);
  void handleLoadComplete();

  bool initialized_ = false;
  std::shared_ptr<platform::net::UrlLoader> loader_;
  platform::Listener feedListener_;
  platform::Listener feedErrorListener_;
  bool parsed_ = false;
  std::map<int, std::string> links_;
  // By link, for the shown places: the picture of the link's last entry, as every place with
  // that link shows it.
  std::map<std::string, std::shared_ptr<platform::net::PictureLoader>> thumbs_;
  // By link: the shown item places that wait for its picture.
  std::map<std::string, int> waitingPlaces_;
  std::deque<WantedPicture> queued_;
  int running_ = 0;
  int picturesRequested_ = 0;
  int totalThumbs_ = 0;
  int thumbNumber_ = 0;
};

}  // namespace odelia

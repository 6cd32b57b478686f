#include "shell/feed_items.h"

#include "promo/thumb_loader.h"

namespace odelia {

namespace {

constexpr int PLACES = 6;

FeedItems currentItems() {
  const ThumbLoader& loader = ThumbLoader::singleton();
  FeedItems items;
  items.hasAddress = !ThumbLoader::loadUrl().empty();
  for (int place = 0; place < PLACES; ++place) {
    const std::string link = loader.getLink(place);
    items.thumbs.push_back({loader.getThumb(place), link == ThumbLoader::NO_LINK ? "" : link});
  }
  return items;
}

}  // namespace

void requestFeedItems(const std::function<void(const FeedItems&)>& ready) {
  ThumbLoader& loader = ThumbLoader::singleton();
  // The game clip starts the feed; a screen shown before it (or without it) starts it itself.
  loader.initialize();
  if (loader.isLoaded) return ready(currentItems());
  loader.onCompleteFunction = [ready] { ready(currentItems()); };
}

}  // namespace odelia

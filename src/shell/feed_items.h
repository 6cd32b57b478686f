#pragma once
// What the screens' thumbnails take from the promotional feed: a picture and a link per place.

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace odelia {

struct FeedThumb {
  platform::DisplayObjectPtr picture;
  std::string link;
};

struct FeedItems {
  // False when the build has no feed address: every thumbnail keeps its own picture and link.
  bool hasAddress = false;
  std::vector<FeedThumb> thumbs;  // by place, 0 to 5
};

// Runs `ready` with the feed's items once the feed is complete. The desktop build has no feed
// address, so the answer comes at once, with no items.
void requestFeedItems(const std::function<void(const FeedItems&)>& ready);

}  // namespace odelia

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

// Runs `ready` with the feed's items now if the feed is complete, else when it completes. Only
// the last caller waiting is answered: a later request replaces an earlier one.
void requestFeedItems(const std::function<void(const FeedItems&)>& ready);

}  // namespace odelia

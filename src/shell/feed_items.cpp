#include "shell/feed_items.h"

namespace odelia {

void requestFeedItems(const std::function<void(const FeedItems&)>& ready) { ready(FeedItems{}); }

}  // namespace odelia

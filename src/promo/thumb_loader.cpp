/*
 * Turns the feed into numbered places, counted from 0, and fetches pictures for the first few
 * through a small queue. initialize starts the feed download, loadComplete parses it, process
 * fills the link table and the queue, and pictureSettled counts results and refills the free
 * download slots until the queue is empty. Links are the shared key: a place leads to a link, and
 * the link leads to the picture and to the number of places waiting for it. Screens read the
 * outcome through getLink and getThumb, which answer at any time.
 */
#include "promo/thumb_loader.h"

#include <algorithm>
#include <set>

#include "core/base_main.h"
#include "core/const.h"
#include "platform/context.h"
#include "platform/display/shape.h"
#include "platform/trace.h"

namespace odelia {

namespace {

struct LoaderSlot {
  std::unique_ptr<ThumbLoader> loader;
};

// Returns the slot by reference so that singleton() can fill it on first use.
std::unique_ptr<ThumbLoader>& theLoader() { return platform::Context::current().service<LoaderSlot>().loader; }

// An unknown variant gives an empty address, which initialize takes to mean that there is no feed
// to wait for.
std::string feedAddressOf(const std::string& variant) {
  if (variant == BaseMain::FLASH_VERSION) return Const::values().THUMB_URL_FLASH;
  if (variant == BaseMain::ANDROID_AMAZON_VERSION) return Const::values().THUMB_URL_AMAZON;
  if (variant == BaseMain::ANDROID_GOOGLE_VERSION) return Const::values().THUMB_URL_GOOGLE;
  if (variant == BaseMain::IOS_FREE_VERSION || variant == BaseMain::IOS_HD_VERSION) return Const::values().THUMB_URL_IOS;
  return {};
}

}  // namespace

ThumbLoader& ThumbLoader::singleton() {
  if (!theLoader()) theLoader() = std::make_unique<ThumbLoader>();
  return *theLoader();
}


std::string ThumbLoader::loadUrl() {
  return feedAddressOf(Const::values().FEED_VARIANT.empty() ? BaseMain::currentVersion() : Const::values().FEED_VARIANT);
}

void ThumbLoader::initialize() {
  if (initialized_) return;
  // Set before any other work, so a completion callback that calls initialize again returns at
  // once.
  initialized_ = true;
  const std::string address = loadUrl();
  // The callback runs inside this call, so onCompleteFunction has to be assigned before
  // initialize, or isLoaded checked afterwards.
  if (address.empty()) return handleLoadComplete();
  loader_ = std::make_shared<platform::net::UrlLoader>();
  feedListener_ = platform::makeListener([this](platform::Event&) { loadComplete(); });
  feedErrorListener_ = platform::makeListenerFor<platform::ErrorEvent>([](platform::ErrorEvent& error) {
    platform::Trace::write("ThumbLoader: the feed from " + loadUrl() + " could not be fetched: " + error.text);
  });
  loader_->addEventListener(platform::Event::COMPLETE, feedListener_);
  loader_->addEventListener(platform::ErrorEvent::IO_ERROR, feedErrorListener_);
  loader_->load(address);
}

void ThumbLoader::loadComplete() {
  loader_->removeEventListener(platform::Event::COMPLETE, feedListener_);
  std::string error;
  const std::optional<FeedDocument> feed = parseFeedDocument(loader_->data(), error);
  if (!feed) {
    platform::Trace::write("ThumbLoader: the feed from " + loadUrl() + " does not parse: " + error);
    return;
  }
  // Until this is set getLink answers NO_LINK and getThumb null, which is also how they stay when
  // the feed does not parse.
  parsed_ = true;
  process(*feed);
}

void ThumbLoader::process(const FeedDocument& feed) {
  const int items = static_cast<int>(feed.items.size());
  std::vector<const FeedEntry*> entries;
  for (const FeedEntry& item : feed.items) entries.push_back(&item);
  // The advertising entry takes the place after the last item: place 4 when there are four items.
  // With six or more items it lies beyond the shown places, so it keeps its link but adds no
  // picture to the queue.
  if (feed.reclama) entries.push_back(&*feed.reclama);
  // A later entry with the same link gives the picture of every place with that link.
  std::map<std::string, std::string> pictureOfLink;
  // Covers all entries before anything is queued, since an entry beyond the shown places can still
  // decide the picture of a shown link.
  for (int place = 0; place < static_cast<int>(entries.size()); ++place) {
    links_[place] = entries[place]->link;
    pictureOfLink[entries[place]->link] = entries[place]->thumb;
  }
  const int shown = std::min(static_cast<int>(entries.size()), SHOWN_PLACES);
  std::set<std::string> wanted;
  for (int place = 0; place < shown; ++place) {
    const std::string& link = entries[place]->link;
    // For items A, B, A and advertising entry C, A waits for two places, B for one and C for none,
    // while the queue holds A, B and C once each and totalThumbs_ is 3.
    if (place < items) ++waitingPlaces_[link];
    if (wanted.insert(link).second) queued_.push_back({link, pictureOfLink[link]});
  }
  totalThumbs_ = std::min(items, SHOWN_PLACES);
  startPictures();
}

void ThumbLoader::startPictures() {
  while (running_ < PARALLEL_PICTURES && !queued_.empty()) {
    const WantedPicture next = std::move(queued_.front());
    queued_.pop_front();
    auto picture = std::make_shared<platform::net::PictureLoader>();
    // Stored before the download starts, so getThumb must also check that the loader has pixels.
    thumbs_[next.link] = picture;
    picture->addEventListener(platform::Event::COMPLETE, platform::makeListener([this, link = next.link](platform::Event&) {
                                pictureSettled(link);
                              }));
    picture->addEventListener(platform::ErrorEvent::IO_ERROR,
                              platform::makeListenerFor<platform::ErrorEvent>([this, link = next.link](
                                                                                  platform::ErrorEvent& error) {
                                platform::Trace::write("Error found: " + error.text);
                                pictureSettled(link);
                              }));
    // Counted before load, so a result that arrives during load finds its slot already taken and
    // can give it back.
    ++running_;
    ++picturesRequested_;
    picture->load(next.address);
  }
}

void ThumbLoader::pictureSettled(const std::string& link) {
  --running_;
  const int before = thumbNumber_;
  // A link adds all its waiting places at once: in the example above A brings the count to 2 and B
  // to 3, while C adds 0.
  thumbNumber_ += waitingPlaces_[link];
  // Comparing the counts before and after lets completion run only on the step that reaches the
  // total, so a later advertising picture does not repeat it.
  if (before < totalThumbs_ && thumbNumber_ >= totalThumbs_) handleLoadComplete();
  startPictures();
}

void ThumbLoader::handleLoadComplete() {
  // Set first, so the callback already sees the feed as loaded.
  isLoaded = true;
  if (onCompleteFunction) onCompleteFunction();
}

std::string ThumbLoader::getLink(int place) const {
  if (!parsed_) return NO_LINK;
  auto found = links_.find(place);
  return found == links_.end() ? NO_LINK : found->second;
}

std::shared_ptr<platform::Sprite> ThumbLoader::getThumb(int place) const {
  if (!parsed_) return nullptr;
  auto link = links_.find(place);
  if (link == links_.end()) return nullptr;
  auto picture = thumbs_.find(link->second);
  // The pixels are absent while the picture is still downloading and after it has failed, and both
  // cases give null.
  if (picture == thumbs_.end() || !picture->second->bitmapData()) return nullptr;
  auto holder = std::make_shared<platform::Sprite>();
  holder->addChild(std::make_shared<platform::Bitmap>(picture->second->bitmapData(), true));
  return holder;
}

}  // namespace odelia

#include "promo/thumb_loader.h"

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

std::unique_ptr<ThumbLoader>& theLoader() { return platform::Context::current().service<LoaderSlot>().loader; }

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
  initialized_ = true;
  const std::string address = loadUrl();
  if (address.empty()) return handleLoadComplete();
  loader_ = std::make_shared<platform::net::UrlLoader>();
  feedListener_ = platform::makeListener([this](platform::Event&) { loadComplete(); });
  loader_->addEventListener(platform::Event::COMPLETE, feedListener_);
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
  parsed_ = true;
  process(*feed);
}

void ThumbLoader::process(const FeedDocument& feed) {
  const int items = static_cast<int>(feed.items.size());
  for (int place = 0; place < items; ++place) addEntry(place, feed.items[place], true);
  if (feed.reclama) addEntry(items, *feed.reclama, false);
  totalThumbs_ = items;
}

void ThumbLoader::addEntry(int place, const FeedEntry& entry, bool counted) {
  links_[place] = entry.link;
  auto picture = std::make_shared<platform::net::PictureLoader>();
  pictures_.push_back(picture);
  thumbs_[entry.link] = picture;
  if (counted) {
    picture->addEventListener(platform::Event::COMPLETE,
                              platform::makeListener([this](platform::Event&) { thumbLoaded(); }));
    picture->addEventListener(platform::ErrorEvent::IO_ERROR,
                              platform::makeListenerFor<platform::ErrorEvent>([](platform::ErrorEvent& error) {
                                platform::Trace::write("Error found: " + error.text);
                              }));
  }
  picture->load(entry.thumb);
}

void ThumbLoader::thumbLoaded() {
  if (++thumbNumber_ == totalThumbs_) handleLoadComplete();
}

void ThumbLoader::handleLoadComplete() {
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
  if (picture == thumbs_.end() || !picture->second->bitmapData()) return nullptr;
  auto holder = std::make_shared<platform::Sprite>();
  holder->addChild(std::make_shared<platform::Bitmap>(picture->second->bitmapData(), true));
  return holder;
}

}  // namespace odelia

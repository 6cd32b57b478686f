/*
 * Turns clicks on three kinds of artwork clip into actions, with each clip attaching its listeners
 * while it is constructed. The banner works as a chain of downloads: the advert reply gives a
 * click link and a picture address, the picture becomes a child of the banner, and a click fetches
 * a second reply whose text is the address to open. The banner's links and the social page link
 * leave through GrownUpsGate, while the games clip hands its click to the root.
 */
#include "promo/promo_clips.h"

#include "core/base_main.h"
#include "core/const.h"
#include "core/grown_ups_gate.h"
#include "platform/display/shape.h"
#include "platform/library/symbol_library.h"
#include "platform/trace.h"
#include "promo/banner_reply.h"

namespace odelia {

namespace {

std::string trimmed(const std::string& text) {
  constexpr const char* WHITE_SPACE = " \t\r\n";
  const size_t first = text.find_first_not_of(WHITE_SPACE);
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1);
}

void onClick(platform::DisplayObject& clip, std::function<void(platform::MouseEvent&)> handler) {
  clip.addEventListener(platform::MouseEvent::CLICK,
                        platform::makeListenerFor<platform::MouseEvent>(std::move(handler)));
}

}  // namespace

// The request's COMPLETE event has to arrive after this function has made picture_, because
// handleReply uses that loader without a check.
void MoreGamesBanner::construct() {
  MovieClip::construct();
  if (!Const::values().ADVERT_SERVER.empty()) {
    request_ = std::make_shared<platform::net::UrlLoader>();
    request_->addEventListener(platform::Event::COMPLETE, platform::makeListener([this](platform::Event&) {
                                 handleReply();
                               }));
    request_->load(bannerRequestAddress(Const::values().ADVERT_SERVER, Const::values().BANNER_SITE_ID, Const::values().BANNER_O));
  }
  picture_ = std::make_shared<platform::net::PictureLoader>();
  picture_->addEventListener(platform::Event::COMPLETE, platform::makeListener([this](platform::Event&) {
                               addChild(std::make_shared<platform::Bitmap>(picture_->bitmapData(), true));
                             }));
  picture_->addEventListener(
      platform::ProgressEvent::PROGRESS,
      platform::makeListenerFor<platform::ProgressEvent>([](platform::ProgressEvent& progress) {
        platform::Trace::write("MoreGamesBanner: picture " + std::to_string(progress.bytesLoaded) + " of " +
                               std::to_string(progress.bytesTotal) + " bytes");
      }));
  setUseHandCursor(true);
  // Makes the banner itself the target of mouse events, whatever has been added inside it.
  setMouseChildren(false);
  onClick(*this, [this](platform::MouseEvent&) { handleClick(); });
  stop();
}

// The click link is kept even when the reply names no picture, so a banner without a picture still
// answers clicks.
void MoreGamesBanner::handleReply() {
  const BannerReply reply = parseBannerReply(request_->data());
  clickLink_ = reply.clickLink;
  if (!reply.pictureAddress.empty()) picture_->load(reply.pictureAddress);
}

// Each click puts a new loader in click_, and openClickTarget reads whichever loader is held when
// it runs.
void MoreGamesBanner::handleClick() {
  if (clickLink_.empty()) return;
  click_ = std::make_shared<platform::net::UrlLoader>();
  click_->addEventListener(platform::Event::COMPLETE,
                           platform::makeListener([this](platform::Event&) { openClickTarget(); }));
  click_->load(bannerClickAddress(clickLink_));
}

// The reply is plain text, so a line end around the address must go before it is opened:
// "page\r\n" becomes "page".
void MoreGamesBanner::openClickTarget() { GrownUpsGate::openLink(trimmed(click_->data())); }

void SocialPageClip::construct() {
  MovieClip::construct();
  setUseHandCursor(true);
  // The link is read at each click, not when the clip is made, so a changed setting takes effect
  // at once.
  onClick(*this, [](platform::MouseEvent&) { GrownUpsGate::openLink(Const::values().SOCIAL_PAGE_LINK); });
}

void MoreGamesClip::construct() {
  MovieClip::construct();
  onClick(*this, [](platform::MouseEvent& click) {
    if (auto root = BaseMain::singleton()) root->handleGamesClick(&click);
  });
}

// The strings are the names the artwork's symbols use, so they must stay as they are if a C++
// class is renamed.
void registerPromoClasses() {
  auto& registry = platform::ClassRegistry::instance();
  registry.define<MoreGamesBanner>("MoreGamesBanner");
  registry.define<SocialPageClip>("SocialPageClip");
  registry.define<MoreGamesClip>("MoreGamesClip");
}

}  // namespace odelia

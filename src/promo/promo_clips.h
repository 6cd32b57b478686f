#pragma once
// The artwork's clickable promotion clips: the more-games banner, which shows an advert from the
// advert server and opens the address the server gives for a click; the social page clip, which
// opens the maker's social page; and the more-games clip, which runs the root's games handler.
// None is a clip button: they play no click sound and change no frame.

#include <memory>
#include <string>

#include "platform/display/movie_clip.h"
#include "platform/net/picture_loader.h"
#include "platform/net/url_loader.h"

namespace odelia {

// 300 by 250 units. Fetches one advert when its first frame is shown; with no advert server
// configured it stays empty. A click before a reply has given a click link does nothing.
class MoreGamesBanner : public platform::MovieClip {
 public:
  void construct() override;
  const std::string& clickLink() const { return clickLink_; }

 private:
  void handleReply();
  void handleClick();
  void openClickTarget();

  std::shared_ptr<platform::net::UrlLoader> request_;
  std::shared_ptr<platform::net::PictureLoader> picture_;
  std::shared_ptr<platform::net::UrlLoader> click_;
  std::string clickLink_;
};

class SocialPageClip : public platform::MovieClip {
 public:
  void construct() override;
};

class MoreGamesClip : public platform::MovieClip {
 public:
  void construct() override;
};

// Links the clips to their symbols' class names.
void registerPromoClasses();

}  // namespace odelia

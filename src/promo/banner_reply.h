#pragma once
// The more-games banner's exchange with the advert server: the request address and the reply,
// plain text whose fields are separated by "-zq-": field 1 is the click link, field 2 the address
// of the picture; the others are not used.

#include <string>
#include <string_view>
#include <vector>

namespace odelia {

struct BannerReply {
  std::string clickLink;       // empty when the reply has none
  std::string pictureAddress;  // empty when the reply has none
};

std::vector<std::string> splitBannerFields(std::string_view reply);
BannerReply parseBannerReply(std::string_view reply);

// The request script "md.request.php" under the server address, with the banner's fixed query.
std::string bannerRequestAddress(const std::string& server, const std::string& siteId, const std::string& o);

// What a click fetches; its reply is the address to open.
std::string bannerClickAddress(const std::string& clickLink);

}  // namespace odelia

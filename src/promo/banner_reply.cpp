/*
 * Joins the banner's request addresses from their parts as given and cuts the server's reply into
 * fields by position. Nothing is escaped, so the server address must already end in its slash and
 * the click link must already carry a query.
 */
#include "promo/banner_reply.h"

namespace odelia {

namespace {

constexpr std::string_view SEPARATOR = "-zq-";

}  // namespace

// Adjacent or trailing separators give empty fields, so "a-zq-b-zq-" becomes "a", "b" and "", and
// an empty reply still gives one field.
std::vector<std::string> splitBannerFields(std::string_view reply) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t end = reply.find(SEPARATOR, start);
    fields.emplace_back(reply.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + SEPARATOR.size();
  }
}

BannerReply parseBannerReply(std::string_view reply) {
  const std::vector<std::string> fields = splitBannerFields(reply);
  BannerReply parsed;
  if (fields.size() > 1) parsed.clickLink = fields[1];
  if (fields.size() > 2) parsed.pictureAddress = fields[2];
  return parsed;
}

std::string bannerRequestAddress(const std::string& server, const std::string& siteId, const std::string& o) {
  return server + "md.request.php?s=" + siteId + "&o=" + o +
         "&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner"
         "&u_wv=MozillaAndroid";
}

std::string bannerClickAddress(const std::string& clickLink) { return clickLink + "&givelink=1"; }

}  // namespace odelia

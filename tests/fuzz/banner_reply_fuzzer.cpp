// Feeds arbitrary bytes to the more-games banner's reply parser. The fields joined again by the
// separator must give back the reply, and the click link and picture must be fields 1 and 2.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/context.h"
#include "promo/banner_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input is a run of its own
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = odelia::splitBannerFields(reply);
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "-zq-" : "") + fields[i];
  if (joined != reply) std::abort();
  const odelia::BannerReply parsed = odelia::parseBannerReply(reply);
  if (parsed.clickLink != (fields.size() > 1 ? fields[1] : "")) std::abort();
  if (parsed.pictureAddress != (fields.size() > 2 ? fields[2] : "")) std::abort();
  return 0;
}

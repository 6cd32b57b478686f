// Feeds arbitrary bytes to the promotional feed parser. Every input must either parse, with
// every text free of surrounding white space, or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/context.h"
#include "promo/feed_document.h"

namespace {

bool isTrimmed(const std::string& text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  return text.empty() || (!space(text.front()) && !space(text.back()));
}

void check(const odelia::FeedEntry& entry) {
  if (!isTrimmed(entry.link) || !isTrimmed(entry.thumb)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input is a run of its own
  std::string error;
  const auto feed = odelia::parseFeedDocument(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!feed) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const odelia::FeedEntry& item : feed->items) check(item);
  if (feed->reclama) check(*feed->reclama);
  return 0;
}

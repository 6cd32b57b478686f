#pragma once
// The promotional feed document: a root element of any name whose "item" children, in order,
// each give an outbound link and a picture address, and whose first "reclama" child gives the
// advertising entry. Texts are taken without surrounding white space.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace odelia {

struct FeedEntry {
  std::string link;
  std::string thumb;
};

struct FeedDocument {
  std::vector<FeedEntry> items;
  std::optional<FeedEntry> reclama;
};

// Null when the text is not a well-formed document; `error` then says why.
std::optional<FeedDocument> parseFeedDocument(std::string_view text, std::string& error);

}  // namespace odelia

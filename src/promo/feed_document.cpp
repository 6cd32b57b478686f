/*
 * Reads the feed with pugixml and copies the texts out, so the result does not depend on the
 * parsed tree, which is destroyed on return. Only direct children of the root count.
 */
#include "promo/feed_document.h"

#include <pugixml.hpp>

namespace odelia {

namespace {

// Inner spaces stay: " a b " gives "a b", and text of white space alone gives an empty string.
std::string trimmed(std::string_view text) {
  constexpr std::string_view WHITE_SPACE = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(WHITE_SPACE);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1));
}

// A missing child reads as empty text in pugixml, so an incomplete item still yields an entry and
// the later items keep their places.
FeedEntry entryOf(const pugi::xml_node& node) {
  return {trimmed(node.child("link").text().get()), trimmed(node.child("thumb").text().get())};
}

}  // namespace

std::optional<FeedDocument> parseFeedDocument(std::string_view text, std::string& error) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return std::nullopt;
  }
  const pugi::xml_node root = document.document_element();
  if (!root) {
    error = "the document has no root element";
    return std::nullopt;
  }
  FeedDocument feed;
  for (const pugi::xml_node& item : root.children("item")) feed.items.push_back(entryOf(item));
  if (const pugi::xml_node reclama = root.child("reclama")) feed.reclama = entryOf(reclama);
  return feed;
}

}  // namespace odelia

/*
 * Checks which web addresses may be opened and what happens on the way to the system. A table
 * tests the filter alone; the fixture tests then go through openUrl, with the opener and the trace
 * sink replaced by recorders. Together they show the order: filter first, then opener, with a
 * trace line when either one says no.
 */
#include <gtest/gtest.h>

#include "platform/os/url.h"
#include "platform/trace.h"

namespace {

// The scheme may be in any case but must be followed by something, and a profile address takes a
// number and nothing after it. Spaces, control characters, DEL and bytes beyond ASCII are refused
// anywhere.
TEST(UrlTest, OnlyPlainWebAddressesAndSocialPagesAreAllowed) {
  struct Case {
    // A std::string, so that the case with an embedded NUL keeps its full 22 characters instead of
    // ending at the NUL.
    std::string address;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/games?id=7&x=1", true},
      {"HTTPS://example.org", true},
      {"fb://profile/000000000000000", true},
      {"FB://profile/123", true},
      {"", false},
      {"https://", false},
      {"mailto:hello@example.org", false},
      {"mailto:a@example.org?attach=/home/user/.ssh/id_rsa", false},
      {"fb://profile/", false},
      {"fb://profile/123/../../settings", false},
      {"fb://profile/123?attach=x", false},
      {"fb://page/123", false},
      {"-https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"https://example.org/\t", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/\x7F", false},
      {"https://example.org/\xC3\xA9", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"example.org", false},
      {"httpx://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::isAllowedUrl(c.address), c.allowed) << c.address;
}

class UrlOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setUrlOpener([this](const std::string& address) {
      opened.push_back(address);
      return opens;
    });
    platform::Trace::setSink([this](const std::string& line) { trace.push_back(line); });
  }
  // What the fake opener reports back; set it to false to play a system that fails to open the
  // address.
  bool opens = true;
  std::vector<std::string> opened, trace;
};

// The line break has to appear in the trace as the text \x0A, so that an address can't start a
// trace line of its own.
TEST_F(UrlOpenTest, RefusedAddressNeverReachesTheOpenerAndIsTracedSafely) {
  EXPECT_FALSE(platform::openUrl("https://example.org/\nforged line"));
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].find('\n'), std::string::npos);
  EXPECT_NE(trace[0].find("\\x0A"), std::string::npos);
}

TEST_F(UrlOpenTest, AllowedAddressGoesToTheOpenerAndItsFailureIsTraced) {
  EXPECT_TRUE(platform::openUrl("https://example.org"));
  EXPECT_TRUE(trace.empty());
  opens = false;
  EXPECT_FALSE(platform::openUrl("http://example.org/games"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org", "http://example.org/games"}));
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace

// The more-games banner against a real loopback advert server: the request, the reply's fields,
// the picture, and the click that asks the server where to go.

#include "promo/banner_reply.h"
#include "promo/promo_clips.h"
#include "promo_test_support.h"

namespace {

using odelia::MoreGamesBanner;
using promo_test::PromoTest;
using testing_support::pollNetworkUntil;
using Server = testing_support::LoopbackHttpServer;

void click(platform::DisplayObject& target) {
  platform::MouseEvent event(platform::MouseEvent::CLICK, 0, 0, false);
  target.dispatchEvent(event);
}

// The text is cut at "-zq-"; the second field is the click link and the third the picture address,
// each empty when its field is absent. Separators do not overlap: in "a-zq-zq-b" the first match
// uses up the dash, so the rest is "zq-b".
TEST(BannerReplyTest, FieldsAreSplitAtEverySeparator) {
  const struct {
    std::string reply;
    std::vector<std::string> fields;
    std::string clickLink, picture;
  } cases[] = {{"a-zq-b-zq-c", {"a", "b", "c"}, "b", "c"},
               {"a-zq-b-zq-c-zq-d", {"a", "b", "c", "d"}, "b", "c"},
               {"a-zq-b", {"a", "b"}, "b", ""},
               {"plain", {"plain"}, "", ""},
               {"", {""}, "", ""},
               {"-zq--zq-", {"", "", ""}, "", ""},
               {"a-zq-zq-b", {"a", "zq-b"}, "zq-b", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(odelia::splitBannerFields(c.reply), c.fields);
    const odelia::BannerReply parsed = odelia::parseBannerReply(c.reply);
    EXPECT_EQ(parsed.clickLink, c.clickLink);
    EXPECT_EQ(parsed.pictureAddress, c.picture);
  }
}

class BannerTest : public PromoTest {
 protected:
  std::shared_ptr<MoreGamesBanner> makeBanner() {
    auto banner = std::make_shared<MoreGamesBanner>();
    banner->construct();
    return banner;
  }
};

TEST_F(BannerTest, ShowsTheAdvertAndOpensWhereTheServerSendsAClick) {
  Server server({{"/ads/md.request.php",
                  Server::ok("ignored-zq-" + Server::HOST + "/click?id=7-zq-" + Server::HOST + "/advert.png-zq-x")},
                 {"/advert.png", Server::ok(testing_support::solidPng(300, 250, 0x3366CC))},
                 {"/click", Server::ok("  https://store.example/studio/puppy-spa\n")}});
  // Set before the banner is built, since the banner asks for its advert without any further call
  // from the test.
  odelia::Const::values().ADVERT_SERVER = server.url("/ads/");
  auto banner = makeBanner();
  EXPECT_TRUE(banner->useHandCursor());
  click(*banner);  // before the reply: nothing
  // The child appears once two requests have succeeded, first the reply and then the picture it
  // names.
  ASSERT_TRUE(pollNetworkUntil([&] { return banner->numChildren() == 1; }));
  EXPECT_EQ(banner->clickLink(), server.url("/click?id=7"));
  EXPECT_TRUE(trace.has("MoreGamesBanner: picture "));
  ASSERT_FALSE(server.requests().empty());
  // Compares the whole address, so the order of the parameters and the empty listads value are
  // part of what is fixed here.
  EXPECT_EQ(server.requests()[0],
            "/ads/md.request.php?s=" + odelia::Const::values().BANNER_SITE_ID + "&o=" + odelia::Const::values().BANNER_O +
                "&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner"
                "&u_wv=MozillaAndroid");

  click(*banner);
  ASSERT_TRUE(pollNetworkUntil([&] { return !opened.empty(); }));
  // The server's answer to the click is the address to open, and the spaces and newline around it
  // have to be trimmed first.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/studio/puppy-spa"});
  // One request in all, which also shows that the click made before the reply was dropped and not
  // saved up for later.
  EXPECT_EQ(server.requestsFor("/click"), 1);
  // The click link already carries a query, so givelink is appended to it with an ampersand.
  EXPECT_EQ(server.requests().back(), "/click?id=7&givelink=1");
}

TEST_F(BannerTest, WithoutAnAdvertServerNothingIsSent) {
  auto banner = makeBanner();
  // Checked right after construction, and again after a click, as either could have started a
  // request.
  EXPECT_TRUE(networkIdle());
  click(*banner);
  EXPECT_TRUE(networkIdle());
  EXPECT_EQ(banner->numChildren(), 0);
}

TEST_F(BannerTest, AFailedRequestOrPictureLeavesTheBannerEmpty) {
  Server server({{"/bad-picture/md.request.php", Server::ok("a-zq-https://ads.example/c-zq-" + Server::HOST + "/x")},
                 {"/x", Server::ok("not a picture")}});
  // The first path is not served at all; the second gives a proper reply whose picture address
  // returns bytes that are no image.
  for (const char* path : {"/missing/", "/bad-picture/"}) {
    SCOPED_TRACE(path);
    odelia::Const::values().ADVERT_SERVER = server.url(path);
    auto banner = makeBanner();
    // A failure adds no child to wait for, so the test waits until the network has gone quiet
    // before it looks.
    ASSERT_TRUE(pollNetworkUntil([] { return networkIdle(); }));
    EXPECT_EQ(banner->numChildren(), 0);
  }
}

}  // namespace

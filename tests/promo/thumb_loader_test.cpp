// The promotional feed against a real loopback server: when it completes, what each place gives,
// and the ways it stays incomplete.

#include "promo/thumb_loader.h"

#include "promo_test_support.h"
#include "shell/feed_items.h"

namespace {

using odelia::ThumbLoader;
using promo_test::PromoTest;
using testing_support::pollNetworkUntil;
using Server = testing_support::LoopbackHttpServer;

// Loads feeds from a loopback server into the thumbnail loader and checks its links, pictures and
// completion. The fixture registers the feeds and pictures, startFeed() points the settings at one
// of them and starts the loader, and the test then polls the network until the loader is complete
// or the network is idle. The loader is shared through singleton(), so a test that needs a second
// run opens a new platform::Context first. Each picture is one solid colour, which tells which
// picture ended up in which place.
constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

// The link and the picture address are padded with spaces and line breaks on purpose: the tests
// expect the bare link back, so the loader has to trim them.
std::string entry(const std::string& tag, const std::string& link, const std::string& picture) {
  return "<" + tag + ">\n  <link> " + link + " </link>\n  <thumb>\n" + Server::HOST + picture + "\n</thumb></" +
         tag + ">";
}

std::string feed(const std::string& entries) { return "<?xml version=\"1.0\"?><anyRoot>" + entries + "</anyRoot>"; }

// `count` items, each with its own link and its own address for the picture.
std::string manyItems(int count, const std::string& picture) {
  std::string entries;
  // The query makes every picture address different, so no two items can share one request. Two
  // items on "/green.png" ask for "/green.png?n=0" and "/green.png?n=1", and the server counts
  // both under "/green.png".
  for (int i = 0; i < count; ++i)
    entries += entry("item", "https://a.example/" + std::to_string(i), picture + "?n=" + std::to_string(i));
  return feed(entries);
}

// The colour of the picture a place gives, or 0 when none.
uint32_t pictureColour(int place) {
  auto holder = ThumbLoader::singleton().getThumb(place);
  // Zero also stands for a holder with any number of children but one, and below for a bitmap
  // without smoothing. None of the test colours is zero, so a real picture can't be mistaken for a
  // missing one.
  if (!holder || holder->numChildren() != 1) return 0;
  auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(holder->getChildAt(0));
  // The mask drops everything above the low 24 bits, so an opaque red of 0xFFFF0000 compares equal
  // to RED.
  return bitmap && bitmap->smoothing() ? bitmap->bitmapData()->pixel(0, 0) & 0xFFFFFF : 0;
}

class ThumbLoaderTest : public PromoTest {
 protected:
  // "/advert.png" is never answered, so a feed that completes with it on board shows that the
  // loader didn't wait for it, and a feed made only of it keeps its requests open. "/broken.xml"
  // lacks the closing item tag.
  ThumbLoaderTest()
      : server({{"/red.png", Server::ok(testing_support::solidPng(2, 2, RED))},
                {"/green.png", Server::ok(testing_support::solidPng(2, 2, GREEN))},
                {"/blue.png", Server::ok(testing_support::solidPng(2, 2, BLUE))},
                {"/advert.png", Server::silent()},
                {"/gone.png", Server::status(404)},
                {"/three.xml", Server::ok(feed(entry("item", "https://a.example/1", "/red.png") +
                                               entry("reclama", "https://ads.example/r", "/advert.png") +
                                               entry("item", "https://a.example/2", "/green.png") +
                                               entry("item", "https://a.example/3", "/blue.png")))},
                {"/same.xml", Server::ok(feed(entry("item", "https://a.example/same", "/red.png") +
                                              entry("item", "https://a.example/same", "/blue.png")))},
                {"/failing.xml", Server::ok(feed(entry("item", "https://a.example/1", "/red.png") +
                                                 entry("item", "https://a.example/2", "/gone.png")))},
                {"/no-item.xml", Server::ok(feed(entry("reclama", "https://ads.example/r", "/red.png")))},
                {"/twenty.xml", Server::ok(manyItems(20, "/green.png"))},
                {"/held.xml", Server::ok(manyItems(8, "/advert.png"))},
                {"/broken.xml", Server::ok("<x><item><link>https://a.example/1</link></x>")}}) {}

  // An empty path stands for an empty feed address, not for the server's root. Set the completion
  // callback before calling this, because with an empty address the loader completes inside
  // initialize().
  void startFeed(const std::string& path) {
    useFeedAddress(path.empty() ? "" : server.url(path));
    ThumbLoader::singleton().initialize();
  }
  // Waits for an idle network instead of completion, for feeds that never complete. A failed
  // assertion here ends only this helper; the calling test goes on.
  void settle() { ASSERT_TRUE(pollNetworkUntil([] { return networkIdle(); })); }

  Server server;
};

TEST_F(ThumbLoaderTest, ThreeItemsCompleteOnTheirPicturesWhateverTheAdvertPicture) {
  int completions = 0;
  ThumbLoader& loader = ThumbLoader::singleton();
  loader.onCompleteFunction = [&] { ++completions; };
  startFeed("/three.xml");
  EXPECT_FALSE(loader.isLoaded);
  ASSERT_TRUE(pollNetworkUntil([&] { return loader.isLoaded; }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(loader.totalThumbs(), 3);
  EXPECT_EQ(loader.thumbNumber(), 3);
  EXPECT_EQ(server.requestsFor("/advert.png"), 1) << "the advertising picture is requested, not waited for";
  // Places number the items first and the advert after them, although the advert stands second in
  // the feed. It gives colour 0 because its picture never arrives, and places outside the feed, 4
  // and -1, give NO_LINK.
  const struct {
    int place;
    std::string link;
    uint32_t colour;
  } places[] = {{0, "https://a.example/1", RED},
                {1, "https://a.example/2", GREEN},
                {2, "https://a.example/3", BLUE},
                {3, "https://ads.example/r", 0},
                {4, ThumbLoader::NO_LINK, 0},
                {-1, ThumbLoader::NO_LINK, 0}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.place);
    EXPECT_EQ(loader.getLink(p.place), p.link);
    EXPECT_EQ(pictureColour(p.place), p.colour);
  }
  EXPECT_NE(loader.getThumb(0), loader.getThumb(0)) << "each screen gets its own display object";
}

TEST_F(ThumbLoaderTest, ItemsWithTheSameLinkBothCountAndShowTheLaterPicture) {
  startFeed("/same.xml");
  ASSERT_TRUE(pollNetworkUntil([] { return ThumbLoader::singleton().isLoaded; }));
  // Both entries count although they share a link, but the places then show one picture, that of
  // the second entry.
  EXPECT_EQ(ThumbLoader::singleton().thumbNumber(), 2);
  EXPECT_EQ(pictureColour(0), BLUE);
  EXPECT_EQ(pictureColour(1), BLUE);
}

TEST_F(ThumbLoaderTest, FeedsThatNeverComplete) {
  // A feed without items never completes, yet its advert moves up to place 0 and gives its link.
  // "/not-there.xml" has no entry in the server's table.
  const struct {
    std::string path;
    int totalThumbs;
    std::string traced;
    std::string firstLink;
  } cases[] = {{"/no-item.xml", 0, "", "https://ads.example/r"},
               {"/broken.xml", 0, "does not parse", ThumbLoader::NO_LINK},
               {"/not-there.xml", 0, "", ThumbLoader::NO_LINK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::Context freshRun;  // each case is a run of its own, with its own loader and trace
    // Declared after the context, so it is destroyed before it.
    testing_support::TraceRecorder runTrace;
    bool completed = false;
    ThumbLoader::singleton().onCompleteFunction = [&] { completed = true; };
    startFeed(c.path);
    // The checks below are mostly that nothing happened, and they would pass too early if the
    // network were still busy.
    settle();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ThumbLoader::singleton().isLoaded);
    EXPECT_EQ(ThumbLoader::singleton().totalThumbs(), c.totalThumbs);
    EXPECT_EQ(ThumbLoader::singleton().getLink(0), c.firstLink);
    // An empty `traced` means that the case makes no demand on the trace, not that the trace must
    // be empty.
    if (!c.traced.empty()) {
      EXPECT_TRUE(runTrace.has(c.traced)) << c.traced;
    }
  }
}

TEST_F(ThumbLoaderTest, AFailedPictureLeavesOnlyItsPlaceEmpty) {
  bool completed = false;
  ThumbLoader::singleton().onCompleteFunction = [&] { completed = true; };
  startFeed("/failing.xml");
  // The 404 has to count as an answer, or the loader would wait for the second picture forever.
  // The place keeps its link and only lacks the picture.
  ASSERT_TRUE(pollNetworkUntil([] { return ThumbLoader::singleton().isLoaded; }));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(trace.has("Error found: loading " + server.url("/gone.png")));
  EXPECT_EQ(pictureColour(0), RED);
  EXPECT_EQ(pictureColour(1), 0u);
  EXPECT_EQ(ThumbLoader::singleton().getLink(1), "https://a.example/2");
}

TEST_F(ThumbLoaderTest, OnlyTheShownPlacesPicturesAreFetchedAFewAtATime) {
  startFeed("/held.xml");
  ASSERT_TRUE(pollNetworkUntil([] { return ThumbLoader::singleton().picturesRequested() > 0; }));
  // The condition is never true, so this only keeps the network running for a bounded time. The
  // wait above stops at the first request, and further ones need this chance to show up.
  pollNetworkUntil([] { return false; }, 40);
  EXPECT_EQ(ThumbLoader::singleton().picturesRequested(), ThumbLoader::PARALLEL_PICTURES)
      << "while none has arrived, no more start";

  platform::Context secondRun;  // a run of its own, with its own loader
  startFeed("/twenty.xml");
  ASSERT_TRUE(pollNetworkUntil([] { return ThumbLoader::singleton().isLoaded; }));
  EXPECT_EQ(ThumbLoader::singleton().totalThumbs(), ThumbLoader::SHOWN_PLACES);
  EXPECT_EQ(server.requestsFor("/green.png"), ThumbLoader::SHOWN_PLACES);
  // All twenty links are known, while places from SHOWN_PLACES on have no picture because none was
  // requested for them.
  for (int place = 0; place < 20; ++place) {
    SCOPED_TRACE(place);
    EXPECT_EQ(ThumbLoader::singleton().getLink(place), "https://a.example/" + std::to_string(place));
    EXPECT_EQ(pictureColour(place), place < ThumbLoader::SHOWN_PLACES ? GREEN : 0u);
  }
}

TEST_F(ThumbLoaderTest, AFeedAddressTheNetworkRefusesIsTraced) {
  for (const std::string address : {"ftp://example.org/feed.xml", "file:///etc/hostname", "not an address"}) {
    SCOPED_TRACE(address);
    platform::Context run;  // each address is a run of its own, with its own loader and trace
    testing_support::TraceRecorder runTrace;
    // Set directly, since startFeed() would turn the text into an address on the test server.
    useFeedAddress(address);
    ThumbLoader::singleton().initialize();
    settle();
    EXPECT_TRUE(runTrace.has("the feed from " + address + " could not be fetched"));
    EXPECT_FALSE(ThumbLoader::singleton().isLoaded);
  }
}

TEST_F(ThumbLoaderTest, AnEmptyAddressCompletesAtOnceAndFetchesNothing) {
  bool completed = false;
  ThumbLoader::singleton().onCompleteFunction = [&] { completed = true; };
  startFeed("");
  // Checked without any polling: completion has to come from within initialize().
  EXPECT_TRUE(completed);
  EXPECT_TRUE(ThumbLoader::singleton().isLoaded);
  EXPECT_EQ(ThumbLoader::singleton().getLink(0), ThumbLoader::NO_LINK);
  EXPECT_TRUE(networkIdle());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ThumbLoaderTest, InitializeTwiceFetchesOnce) {
  startFeed("/same.xml");
  // This call falls in the middle of loading and the next one after it has finished. Neither may
  // fetch the feed again or add its items a second time, so the count stays 2.
  ThumbLoader::singleton().initialize();
  settle();
  ThumbLoader::singleton().initialize();
  settle();
  EXPECT_EQ(server.requestsFor("/same.xml"), 1);
  EXPECT_EQ(ThumbLoader::singleton().thumbNumber(), 2);
}

TEST_F(ThumbLoaderTest, OnlyTheLastWaitingScreenIsFilled) {
  startFeed("/same.xml");
  std::vector<odelia::FeedItems> first, later;
  odelia::requestFeedItems([&](const odelia::FeedItems& items) { first.push_back(items); });
  // Replaces the request above, which is still waiting; its callback is dropped and never called
  // for this feed.
  odelia::requestFeedItems([&](const odelia::FeedItems& items) { later.push_back(items); });
  ASSERT_TRUE(pollNetworkUntil([] { return ThumbLoader::singleton().isLoaded; }));
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].hasAddress);
  // The feed has two items, but the screen gets six entries. Those without an item have an empty
  // link, not NO_LINK, and a null picture.
  ASSERT_EQ(later[0].thumbs.size(), 6u);
  EXPECT_EQ(later[0].thumbs[1].link, "https://a.example/same");
  EXPECT_NE(later[0].thumbs[1].picture, nullptr);
  EXPECT_EQ(later[0].thumbs[2].link, "");
  EXPECT_EQ(later[0].thumbs[2].picture, nullptr);

  odelia::requestFeedItems([&](const odelia::FeedItems& items) { first.push_back(items); });
  EXPECT_EQ(first.size(), 1u) << "a screen that finds the feed complete is answered at once";
}

TEST_F(ThumbLoaderTest, TheVariantChoosesTheFeedAddress) {
  odelia::Const::values().THUMB_URL_GOOGLE = "https://google.example/feed";
  // The empty variant means the same as "flash", and both iOS variants share an address. "fgl" has
  // none, which the loader treats as complete at once. loadUrl() reads the variant on each call,
  // so the cases need no fresh run.
  const struct {
    std::string variant;
    std::string address;
  } cases[] = {{"", odelia::Const::values().THUMB_URL_FLASH},
               {"flash", odelia::Const::values().THUMB_URL_FLASH},
               {"google", "https://google.example/feed"},
               {"amazon", odelia::Const::values().THUMB_URL_AMAZON},
               {"ios_free", odelia::Const::values().THUMB_URL_IOS},
               {"ios_hd", odelia::Const::values().THUMB_URL_IOS},
               {"fgl", ""}};
  for (const auto& c : cases) {
    odelia::Const::values().FEED_VARIANT = c.variant;
    EXPECT_EQ(ThumbLoader::loadUrl(), c.address) << c.variant;
  }
}

}  // namespace

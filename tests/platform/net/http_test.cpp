// Text and picture loads over a real loopback server: completion, progress and error notices,
// the timeouts, the byte cap and the allowed schemes, redirects included.

#include <gtest/gtest.h>

#include "platform/events/event.h"
#include "platform/image/jpeg_encoder.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/picture_loader.h"
#include "platform/net/url_loader.h"
#include "support/loopback_http_server.h"
#include "support/picture_files.h"

namespace {

using platform::net::HttpSession;
using testing_support::LoopbackHttpServer;
using testing_support::pollNetworkUntil;

// What a loader told its listeners.
struct Notices {
  // The default member initialisers run before this body, so the three listeners exist by the time
  // they are registered. Their lambdas hold this, so the object must stay where it was built while
  // the loader can still notify it.
  explicit Notices(platform::EventDispatcher& loader) {
    loader.addEventListener(platform::Event::COMPLETE, complete);
    loader.addEventListener(platform::ErrorEvent::IO_ERROR, error);
    loader.addEventListener(platform::ProgressEvent::PROGRESS, progress);
  }
  // True after either outcome. An error notice with empty text would not count, and a test waiting
  // on this would then go on polling.
  bool ended() const { return completed || !errorText.empty(); }
  bool completed = false;
  std::string errorText;
  // Each progress notice overwrites these, so they hold the last one rather than a sum.
  uint64_t lastLoaded = 0, lastTotal = 0;
  platform::Listener complete = platform::makeListener([this](platform::Event&) { completed = true; });
  platform::Listener error = platform::makeListenerFor<platform::ErrorEvent>(
      [this](platform::ErrorEvent& e) { errorText = e.text; });
  platform::Listener progress = platform::makeListenerFor<platform::ProgressEvent>([this](platform::ProgressEvent& e) {
    lastLoaded = e.bytesLoaded;
    lastTotal = e.bytesTotal;
  });
};

// HttpSession is one shared instance, so settings changed by a test would leak into the next one.
// The fixture copies them before each test and puts them back afterwards.
class HttpTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = HttpSession::instance().settings; }
  // Runs once the test body's locals are gone, loaders included, so a session that is still busy
  // here means a transfer outlived its loader.
  void TearDown() override {
    HttpSession::instance().settings = saved_;
    EXPECT_TRUE(HttpSession::instance().idle());
  }
  platform::net::HttpSettings saved_;
};

TEST_F(HttpTest, TextArrivesWithProgressAndCompletion) {
  // The route is keyed by path alone while the request carries a query. The page must still be
  // served, and the request log must show the address with its query.
  LoopbackHttpServer server({{"/hello", LoopbackHttpServer::ok("hello, world")}});
  platform::net::UrlLoader loader;
  Notices notices(loader);
  loader.load(server.url("/hello?x=1"));
  EXPECT_FALSE(notices.ended()) << "notices come only from poll";
  ASSERT_TRUE(pollNetworkUntil([&] { return notices.ended(); }));
  EXPECT_TRUE(notices.completed) << notices.errorText;
  EXPECT_EQ(loader.data(), "hello, world");
  // "hello, world" is 12 bytes long, so the final notice must report 12 loaded out of 12.
  EXPECT_EQ(notices.lastLoaded, 12u);
  EXPECT_EQ(notices.lastTotal, 12u);
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/hello?x=1"});
}

TEST_F(HttpTest, FailuresEndInAnErrorNotice) {
  // Five times the 1000-byte cap set below, so both big routes have to hit it.
  const std::string big(5000, 'x');
  using Server = LoopbackHttpServer;
  Server server({{"/missing", Server::status(404)},
                 {"/silent", Server::silent()},
                 {"/big", Server::ok(big)},
                 {"/big-unannounced", Server::unannounced(big)},
                 {"/to-file", Server::redirect("file:///etc/passwd")},
                 {"/to-ftp", Server::redirect("ftp://127.0.0.1/x")}});
  // Keeps the silent route's failure short. The limits are set before the first loader starts and
  // last for every case in the table.
  HttpSession::instance().settings.totalTimeoutMs = 300;
  HttpSession::instance().settings.maxBytes = 1000;
  // The reason is a fragment looked for in the error text, not the whole text. The wording differs
  // by stage: a scheme refused in the address given to load says "only http and https", while one
  // refused in a redirect says "not supported". An empty address falls under the first.
  const struct {
    std::string address;
    std::string reason;
  } cases[] = {
      {server.url("/missing"), "HTTP status 404"},
      {server.url("/silent"), "timed out"},
      {server.url("/big"), "more than 1000 bytes"},
      {server.url("/big-unannounced"), "more than 1000 bytes"},
      {server.url("/to-file"), "not supported"},
      {server.url("/to-ftp"), "not supported"},
      {"file:///etc/passwd", "only http and https"},
      {"ftp://127.0.0.1/x", "only http and https"},
      {"", "only http and https"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // A fresh loader and fresh notices for each case: a text left over from the case before would
    // make ended() true at once.
    platform::net::UrlLoader loader;
    Notices notices(loader);
    loader.load(c.address);
    ASSERT_TRUE(pollNetworkUntil([&] { return notices.ended(); }));
    EXPECT_FALSE(notices.completed);
    EXPECT_NE(notices.errorText.find(c.reason), std::string::npos) << notices.errorText;
    // A failed load exposes no partial data, even when bytes had already arrived before the cap or
    // the timeout struck.
    EXPECT_TRUE(loader.data().empty());
  }
  EXPECT_EQ(server.requestsFor("/x"), 0) << "a redirect to another scheme is never followed";
}

TEST_F(HttpTest, RedirectsWithinHttpAreFollowed) {
  // The loader reports one completion for the whole chain, and its data is the body of the second
  // address.
  LoopbackHttpServer server(
      {{"/moved", LoopbackHttpServer::redirect("/here")}, {"/here", LoopbackHttpServer::ok("ok")}});
  platform::net::UrlLoader loader;
  Notices notices(loader);
  loader.load(server.url("/moved"));
  ASSERT_TRUE(pollNetworkUntil([&] { return notices.ended(); }));
  EXPECT_EQ(loader.data(), "ok");
}

TEST_F(HttpTest, DroppingALoaderCancelsItsTransfer) {
  LoopbackHttpServer server({{"/silent", LoopbackHttpServer::silent()}});
  {
    // The inner scope ends the loader's life while its request is still unanswered. The session
    // has to be idle straight after, without another poll to clear the transfer away.
    platform::net::UrlLoader loader;
    loader.load(server.url("/silent"));
    // One poll gets the transfer under way. The check after it proves there is something to
    // cancel, without which the last expectation would hold trivially.
    HttpSession::instance().poll();
    EXPECT_FALSE(HttpSession::instance().idle());
  }
  EXPECT_TRUE(HttpSession::instance().idle());
}

TEST_F(HttpTest, PicturesAreDecodedOrRefused) {
  platform::BitmapData red(4, 3, 0xFFFF0000);
  const auto jpeg = platform::encodeJpeg(red, 90);
  // The result is dereferenced when the routes are built, so a failed encoding must stop the test
  // here.
  ASSERT_TRUE(jpeg);
  using Server = LoopbackHttpServer;
  Server server({{"/red.png", Server::ok(testing_support::solidPng(4, 3, 0xFF0000))},
                 {"/red.jpg", Server::ok(std::string(jpeg->begin(), jpeg->end()))},
                 {"/text.png", Server::ok("<html>not a picture</html>")},
                 {"/gone.png", Server::status(404)}});
  // The two refusals fail at different stages: /text.png arrives with a good status but its body
  // is no picture, while /gone.png already fails on its HTTP status. Both must end in an error
  // notice and a null bitmap.
  const struct {
    std::string path;
    bool decodes;
  } cases[] = {{"/red.png", true}, {"/red.jpg", true}, {"/text.png", false}, {"/gone.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::net::PictureLoader loader;
    Notices notices(loader);
    loader.load(server.url(c.path));
    ASSERT_TRUE(pollNetworkUntil([&] { return notices.ended(); }));
    EXPECT_EQ(notices.completed, c.decodes) << notices.errorText;
    // Stops the test on a mismatch, because the lines below dereference the bitmap.
    ASSERT_EQ(loader.bitmapData() != nullptr, c.decodes);
    if (!c.decodes) continue;
    EXPECT_EQ(loader.bitmapData()->width(), 4);
    EXPECT_EQ(loader.bitmapData()->height(), 3);
    // Pixels are 0xAARRGGBB, so red is bits 16 to 23 and blue bits 0 to 7. JPEG is lossy, hence
    // the ranges: red above 224 and blue below 32 instead of exactly 255 and 0.
    const uint32_t pixel = loader.bitmapData()->pixel(1, 1);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_GT((pixel >> 16) & 0xFF, 0xE0u);
    EXPECT_LT(pixel & 0xFF, 0x20u);
  }
}

TEST(PictureDecoderTest, CapsAndBrokenDataAreRefusedBeforeDecoding) {
  const std::string png = testing_support::solidPng(64, 64, 0x00FF00);
  // Each of these limits tightens one cap and leaves the others at their defaults, so a refusal
  // can be laid to that cap. The 64 x 64 picture has a side above 32 and 4096 pixels against 1000.
  platform::PictureLimits small;
  small.maxSide = 32;
  platform::PictureLimits fewPixels;
  fewPixels.maxPixels = 1000;
  platform::PictureLimits fewBytes;
  fewBytes.maxBytes = 10;
  // The first three cases pair a good PNG with a tight cap. The rest use default limits, so there
  // the data itself must be refused; 8 bytes is just the PNG signature.
  const struct {
    std::string name;
    std::string bytes;
    platform::PictureLimits limits;
  } cases[] = {{"side", png, small},
               {"pixels", png, fewPixels},
               {"bytes", png, fewBytes},
               {"truncated", png.substr(0, png.size() / 2), {}},
               {"header only", png.substr(0, 8), {}},
               {"jpeg magic only", "\xFF\xD8\xFF", {}},
               {"empty", "", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::DecodedPicture picture = platform::decodePicture(c.bytes, c.limits);
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_FALSE(picture.error.empty());
  }
  // The same bytes decode under default limits, which shows that the refusals above came from the
  // caps and the cuts, not from a bad sample.
  const platform::DecodedPicture whole = platform::decodePicture(png);
  ASSERT_NE(whole.bitmap, nullptr) << whole.error;
  EXPECT_EQ(whole.bitmap->pixel(10, 10), 0xFF00FF00u);
}

// GIFs (first frame, transparency, interlacing) and CMYK JPEGs, as feeds send them.
TEST(PictureDecoderTest, GifsAndCmykJpegsDecode) {
  constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, CLEAR = 0x00000000;
  testing_support::GifSpec gif{.width = 3, .height = 9, .colours = {{255, 0, 0}, {0, 255, 0}}, .indices = {}};
  // Each row is red, green, then red on even rows and green on odd ones. The third column exposes
  // a wrong row order: interlaced rows are stored as 0, 8, 4, 2, 6, 1, 3, 5, 7, so without
  // reordering row 1 would show row 8's red instead of green.
  for (int row = 0; row < 9; ++row) gif.indices.insert(gif.indices.end(), {0, 1, static_cast<unsigned char>(row % 2)});
  testing_support::GifSpec clear = gif;
  // Palette entry 1, the green, becomes the transparent one, so each green pixel must come out as
  // 0 and the red ones stay.
  clear.transparent = 1;
  testing_support::GifSpec interlaced = gif;
  interlaced.interlaced = true;
  const struct {
    std::string name;
    std::string bytes;
    // The expected middle column, and the expected last column on odd rows. Even rows end in red
    // in each case.
    uint32_t second, oddRowEnd;
  } cases[] = {{"GIF", testing_support::gifFile(gif), GREEN, GREEN},
               {"GIF with a transparent colour", testing_support::gifFile(clear), CLEAR, CLEAR},
               {"interlaced GIF", testing_support::gifFile(interlaced), GREEN, GREEN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const platform::DecodedPicture picture = platform::decodePicture(c.bytes);
    ASSERT_NE(picture.bitmap, nullptr) << picture.error;
    EXPECT_EQ(picture.bitmap->width(), 3);
    EXPECT_EQ(picture.bitmap->height(), 9);
    for (int row = 0; row < 9; ++row) {
      EXPECT_EQ(picture.bitmap->pixel(0, row), RED) << "row " << row;
      EXPECT_EQ(picture.bitmap->pixel(1, row), c.second) << "row " << row;
      EXPECT_EQ(picture.bitmap->pixel(2, row), row % 2 ? c.oddRowEnd : RED) << "row " << row;
    }
  }
  platform::PictureLimits small;
  // Below both the width of 3 and the height of 9.
  small.maxSide = 2;
  EXPECT_EQ(platform::decodePicture(cases[0].bytes, small).bitmap, nullptr) << "the caps hold for GIFs too";
  // A GIF's header and screen descriptor take 13 bytes, so at most 7 of these 20 are left, too few
  // for the 10-byte image descriptor.
  EXPECT_EQ(platform::decodePicture(cases[0].bytes.substr(0, 20)).bitmap, nullptr) << "a cut-off GIF";

  // No cyan, full magenta and yellow, no black: red.
  const std::string cmyk = testing_support::cmykJpeg(8, 8, {255, 0, 0, 255});
  ASSERT_FALSE(cmyk.empty());
  const platform::DecodedPicture red = platform::decodePicture(cmyk);
  ASSERT_NE(red.bitmap, nullptr) << red.error;
  // The sample bytes are inverted, 255 meaning no ink and 0 full ink. Read the other way round,
  // (255, 0, 0, 255) would be full cyan and full black, and red would come out near 0.
  const uint32_t pixel = red.bitmap->pixel(4, 4);
  EXPECT_EQ(pixel >> 24, 0xFFu);
  EXPECT_GT((pixel >> 16) & 0xFF, 0xF0u);
  EXPECT_LT((pixel >> 8) & 0xFF, 0x10u);
  EXPECT_LT(pixel & 0xFF, 0x10u);
}

}  // namespace

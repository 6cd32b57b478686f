// The root's link handlers and the promotion clips: what each button opens, and that hostile
// addresses are refused with a trace line and nothing started.

#include "promo/promo_clips.h"
#include "promo_test_support.h"
#include "shell/main_flash.h"
#include "shell/menu_panel.h"
#include "shell/thumb_button.h"

namespace {

using odelia::Const;
using odelia::MainFlash;
using promo_test::PromoTest;

// Presses sprites and clips with synthetic click events and compares the addresses recorded in
// `opened`, or the trace lines, with what each button should give. A handler learns what was
// pressed from the event, so the tests put the zone, link or name on the sprite as properties
// before clicking it. `opened` and the trace lines pile up over a test, so the tables clear them
// at the start of each case.
class LinkHandlersTest : public PromoTest {
 protected:
  // Clicks `pressed` with the handler listening on it, as a button's click callback runs.
  void clickWith(platform::DisplayObject& pressed, MainFlash::Handler handler) {
    // The lambda holds `handler` by reference, so the listener has to come off again before this
    // method returns; a later click on the sprite would otherwise run through a dead reference.
    auto listener = platform::makeListenerFor<platform::MouseEvent>(
        [&](platform::MouseEvent& event) { (root.get()->*handler)(&event); });
    pressed.addEventListener(platform::MouseEvent::CLICK, listener);
    platform::MouseEvent event(platform::MouseEvent::CLICK, 0, 0, false);
    pressed.dispatchEvent(event);
    pressed.removeEventListener(platform::MouseEvent::CLICK, listener);
  }
  // Gives a button without a zone of its own under a parent that has one, possibly an empty one; a
  // case that wants a zone on the button sets it afterwards.
  std::shared_ptr<platform::Sprite> buttonIn(const std::string& parentZone) {
    auto parent = std::make_shared<platform::Sprite>();
    parent->setProperty(odelia::MenuPanel::GAME_ZONE, parentZone);
    auto button = std::make_shared<platform::Sprite>();
    parent->addChild(button);
    // The fixture keeps the parent because the caller receives only the button, and the parent has
    // to be there while the click is handled.
    parents.push_back(parent);
    return button;
  }

  std::shared_ptr<MainFlash> root = std::make_shared<MainFlash>();
  std::vector<std::shared_ptr<platform::Sprite>> parents;
};

TEST_F(LinkHandlersTest, EachHandlerOpensItsLink) {
  const std::string portal = Const::values().GAME_PORTAL_FLASH;
  const struct {
    std::string name;
    std::string alternate;
    std::string zone, parentZone;
    MainFlash::Handler handler;
    std::string expected;
  } cases[] = {
      {"games", "", "", "", &odelia::BaseMain::handleGamesClick, portal},
      {"games in a zone", "", "race_game", "pauseScreen", &odelia::BaseMain::handleGamesClick, portal},
      {"games, alternate link", "https://alt.example/more?a=1", "", "", &odelia::BaseMain::handleGamesClick,
       "https://alt.example/more?a=1"},
      {"logo", "", "", "", &odelia::BaseMain::handleLogoClick, portal},
      {"logo, alternate link", "https://alt.example/", "", "race_game", &odelia::BaseMain::handleLogoClick,
       "https://alt.example/"},
      {"social page", "", "", "", &odelia::BaseMain::handleFacebookPause, Const::values().SOCIAL_PAGE_LINK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    // Set in every case, even to the empty string: the plain logo case follows one with an
    // alternate link and expects the portal again. The last case leaves it empty, which the calls
    // after the loop rely on.
    Const::values().ALTERNATE_LINK = c.alternate;
    auto button = buttonIn(c.parentZone);
    if (!c.zone.empty()) button->setProperty(odelia::MenuPanel::GAME_ZONE, c.zone);
    clickWith(*button, c.handler);
    EXPECT_EQ(opened, std::vector<std::string>{c.expected});
    // The logo handler also writes the zone "logo" on the pressed button, whatever zone the parent
    // carries.
    if (c.handler == &odelia::BaseMain::handleLogoClick) {
      EXPECT_EQ(button->stringProperty(odelia::MenuPanel::GAME_ZONE), "logo");
    }
  }
  opened.clear();
  root->handleGamesClick();
  root->handleLogoClick();
  EXPECT_EQ(opened, (std::vector<std::string>{portal, portal})) << "no pressed object is needed";
}

TEST_F(LinkHandlersTest, ThumbnailsOpenTheirLinkWithTheirNameAndHostileLinksAreRefused) {
  // The address to open is the link with the name joined on, so "from=" and "thumb1" end in
  // "from=thumb1". The check has to cover the joined text, since the line feed in one case comes
  // in through the name alone. The length 24 keeps the zero byte and the "x" after it; built
  // without a length, the string would stop at its 22 plain characters and be an acceptable
  // address.
  const struct {
    std::string link, name;
    std::string expected;  // empty: refused
  } cases[] = {
      {"https://portal.example/games/girls?from=", "thumb1", "https://portal.example/games/girls?from=thumb1"},
      {"https://store.example/studio/pony-parade", "", "https://store.example/studio/pony-parade"},
      {"HTTP://store.example/x", "", "HTTP://store.example/x"},
      {"javascript:alert(1)", "", ""},
      {"file:///etc/passwd", "", ""},
      {"-https://store.example/", "", ""},
      {"https://store.example/a b", "", ""},
      {"https://store.example/", "\n--new-window", ""},
      {std::string("https://store.example/\0x", 24), "", ""},
      {"https://store.example/\x7F", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link + c.name);
    opened.clear();
    // An accepted link must leave no line at all, so the refusal of an earlier case may not linger
    // here.
    trace.lines.clear();
    auto thumb = std::make_shared<platform::Sprite>();
    thumb->setProperty(odelia::ThumbButton::THUMB_LINK, c.link);
    thumb->setProperty(odelia::ThumbButton::THUMB_NAME, c.name);
    clickWith(*thumb, &odelia::BaseMain::handleThumbClick);
    if (c.expected.empty()) {
      EXPECT_TRUE(opened.empty());
      EXPECT_TRUE(trace.has("openUrl: refused"));
    } else {
      EXPECT_EQ(opened, std::vector<std::string>{c.expected});
      EXPECT_TRUE(trace.lines.empty());
    }
  }
}

TEST_F(LinkHandlersTest, TheSocialAndMoreGamesClipsOpenTheirLinks) {
  root->construct();  // the root of the moment, which the more-games clip asks
  auto social = std::make_shared<odelia::SocialPageClip>();
  social->construct();
  auto moreGames = std::make_shared<odelia::MoreGamesClip>();
  moreGames->construct();
  EXPECT_TRUE(social->useHandCursor());
  // The casts give both clips one pointer type, which the braced list needs to be looped over.
  for (platform::DisplayObject* clip : {static_cast<platform::DisplayObject*>(social.get()),
                                        static_cast<platform::DisplayObject*>(moreGames.get())}) {
    platform::MouseEvent event(platform::MouseEvent::CLICK, 0, 0, false);
    // No listener is added here, so the clips must have attached their own in construct(). The
    // social clip is clicked first, which fixes the order expected in `opened`.
    clip->dispatchEvent(event);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{Const::values().SOCIAL_PAGE_LINK, Const::values().GAME_PORTAL_FLASH}));
}

TEST_F(LinkHandlersTest, AdvertRequestsAreRecordedInTheTrace) {
  root->admob_call();
  root->admob_call();
  int requests = 0;
  // Compares the whole line and counts the matches, so two calls must leave two lines, each with
  // an empty first argument and the unit id as the second.
  for (const std::string& line : trace.lines)
    requests += line == "AdvertExtension: load an interstitial (\"\", \"" + Const::values().ADVERT_UNIT_ID + "\")";
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(networkIdle());
}

}  // namespace

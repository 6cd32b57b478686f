// The wardrobe, the flower shop and the final screen on the game's own artwork, played through
// the real input path: a look put together from the hair care on, the bouquet, the last race,
// the final screen's picture saved and printed, and replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "care/care_screen.h"
#include "dressup/body_look.h"
#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "platform/image/jpeg_markers.h"
#include "platform/os/os_settings.h"
#include "platform/render/draw_to_bitmap.h"
#include "race/coin.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "shell/game_run.h"
#include "shell/titlescreen.h"
#include "snapshot/flash_camera.h"
#include "support/cupsd_server.h"
#include "support/dressup_players.h"
#include "support/picture_compare.h"
#include "support/race_drivers.h"
#include "support/temp_folder.h"

using namespace odelia;
using namespace shell_test;
using dressup_test::ChildDresser;

namespace fs = std::filesystem;

namespace {

// Dresses her in the wardrobe and the flower shop, then follows the look through the last race to
// the final screen, where it is saved and printed. The body's clips named cat and a number show
// one category each by their frame, and the game's record holds the same frame numbers; the
// helpers compare the two. The first test is one long chain in which each screen relies on the
// record left by the one before. The second tries the wardrobe's items freely and checks the rule
// that ties dress, top and skirt together.
constexpr unsigned SEED = 515;

class DressupRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    // A skip in the base class ends just its own SetUp, so it has to be asked for here before the
    // settings are touched.
    if (IsSkipped()) return;
    fs::create_directories(folder_ / "saved");
    platform::OsSettings& settings = platform::OsSettings::get();
    // With a save folder and printing without a dialog set, the final screen's buttons finish
    // their work with nobody there to answer.
    settings.saveFolder = (folder_ / "saved").string();
    settings.printWithoutDialog = true;
  }
  void TearDown() override {
    server_.reset();
    GameRun::TearDown();
  }

  std::shared_ptr<Makeover> dressup() const { return screen<Makeover>(); }
  int frameOn(const platform::MovieClip& body, const std::string& name) const {
    auto clip = platform::childAs<platform::MovieClip>(body, name);
    EXPECT_TRUE(clip) << name;
    // Frames count from 1, so -1 for a missing clip matches no recorded frame.
    return clip ? clip->currentFrame() : -1;
  }
  int colourOn(const platform::MovieClip& body, const std::string& name) const {
    auto clip = platform::childAs<platform::MovieClip>(body, name);
    // The item's clip holds a second clip for its colour, and the frame of that inner clip is the
    // colour number.
    auto colour = clip ? BodyLook::colourLayer(*clip) : nullptr;
    EXPECT_TRUE(colour) << name;
    return colour ? colour->currentFrame() : -1;
  }
  // The body shows categories first..last and the recorded companions as the record holds them.
  void expectRecordedLook(const platform::MovieClip& body, int first, int last) const {
    for (int n = first; n <= last; ++n) EXPECT_EQ(frameOn(body, "cat" + std::to_string(n)), game()->makeoverCats()[n]) << n;
    for (int n : BodyLook::RECORDED_UNDERS)
      EXPECT_EQ(frameOn(body, "under" + std::to_string(n)), game()->makeoverCats()[n]) << "under" << n;
  }

  // The wardrobe session: a gown whose colour she picks twice, then another; a veil; shoes;
  // lipstick painted to full; pages by the arrows; help; a hair flower; done.
  void dressInTheWardrobe(ChildDresser& child) {
    // This one body is read on all the pages below, so the checks also show that the look lasts
    // from page to page.
    auto body = dressup()->body();
    ASSERT_TRUE(body);
    ASSERT_TRUE(child.openPage(2)) << "the gowns";
    ASSERT_TRUE(child.press("help"));
    EXPECT_TRUE(dressup()->getChildByName(Makeover::TUTORIAL_TAG)->visible());
    ASSERT_TRUE(child.turnPage("sub10_7_2"));
    // The button leads to the colour page and puts the gown on in the same click: category 10 goes
    // to frame 2.
    EXPECT_EQ(dressup()->currentFrame(), 9) << "the colour page of the second gown";
    EXPECT_EQ(frameOn(*body, "cat10"), 2);
    auto top = platform::childAs<platform::MovieClip>(*body, "cat8");
    // The last frame but one is the parked state, and the last frame is the default. A parked top
    // is therefore distinct from one that was simply never chosen.
    EXPECT_EQ(top->currentFrame(), top->totalFrames() - 1) << "the gown parks the top";
    ASSERT_TRUE(child.press("color3"));
    EXPECT_EQ(colourOn(*body, "cat10"), 3);
    ASSERT_TRUE(child.press("color3"));
    const auto gownColours = BodyLook::colourLayer(*platform::childAs<platform::MovieClip>(*body, "cat10"));
    // Picking the chosen colour again takes it off, which sends the colour clip to its last frame.
    EXPECT_EQ(gownColours->currentFrame(), gownColours->totalFrames()) << "the same colour again: the default";
    ASSERT_TRUE(child.press("color5"));
    ASSERT_TRUE(child.turnPage(Makeover::CLOSE_TAG));
    // Here page n lies on frame n + 1, so the gowns opened as page 2 are on frame 3.
    EXPECT_EQ(dressup()->currentFrame(), 3) << "close goes back to the sub button's page";
    EXPECT_EQ(colourOn(*body, "cat10"), 5);

    ASSERT_TRUE(child.openPage(5)) << "veils and tiaras";
    ASSERT_TRUE(child.toggle(14, 2));
    ASSERT_TRUE(child.toggle(16, 1));
    // A second click on a worn item removes it: the tiara's clip returns to its last frame while
    // the veil stays on frame 2.
    ASSERT_TRUE(child.toggle(16, 1)) << "and the tiara off again";
    EXPECT_EQ(frameOn(*body, "cat14"), 2);
    EXPECT_EQ(frameOn(*body, "cat16"), platform::childAs<platform::MovieClip>(*body, "cat16")->totalFrames());
    ASSERT_TRUE(child.turnPage("nextButtonM")) << "shoes";
    EXPECT_EQ(dressup()->currentFrame(), 7);
    ASSERT_TRUE(child.toggle(4, 3));

    ASSERT_TRUE(child.turnPage("nextButtonM"));
    // The arrows go round frames 2 to 7: next from 7 gives 2, and further down previous from 2
    // gives 7.
    EXPECT_EQ(dressup()->currentFrame(), 2) << "the arrow wraps to the makeup";
    EXPECT_EQ(body->currentFrame(), 2);
    // Makeup is painted on in steps. The first argument is the category, the second the item and
    // the third the number of dabs; the clip's alpha reaches 1 with the fifth.
    ASSERT_TRUE(child.paint(13, 2, 5)) << "lipstick";
    auto lips = platform::childAs<platform::MovieClip>(*body, "cat13");
    EXPECT_EQ(lips->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(lips->alpha(), 1) << "five dabs paint it full";
    // The makeup page shows the body enlarged; the check on the jewellery page below expects scale
    // 1 again.
    EXPECT_EQ(body->scaleX(), dressup()->zoomScale());
    ASSERT_TRUE(child.turnPage("prevButtonM"));
    EXPECT_EQ(dressup()->currentFrame(), 7);

    ASSERT_TRUE(child.openPage(13)) << "jewellery";
    ASSERT_TRUE(child.turnPage("nextButtonA"));
    EXPECT_EQ(dressup()->currentFrame(), 15);
    ASSERT_TRUE(child.toggle(5, 2));
    EXPECT_EQ(body->scaleX(), 1) << "pages other than the makeup zoom out";
    ASSERT_TRUE(child.press(Makeover::DONE_TAG));
  }

  testing_support::TempFolder temp_{"odelia-dressup-run"};
  // Built from temp_, which must therefore stay declared before it, as members are initialised in
  // the order of declaration.
  const fs::path folder_ = temp_.path();
  std::unique_ptr<testing_support::CupsdServer> server_;
};

TEST_F(DressupRun, FromTheHairCareThroughWardrobeFlowerShopAndLastRaceToTheFinalPictureAndReplay) {
  start("Haircial");
  ticks(2);
  ASSERT_TRUE(screen<CareScreen>()) << "the hair care is played by its own tests: skipped here";
  clickOnScreen(CareScreen::SKIP_BUTTON);
  throughTransition(4, Game::MAKEOVER_TAG);
  ASSERT_TRUE(dressup());

  // The child gets a lookup rather than a screen, so it asks for the current one whenever it needs
  // it.
  ChildDresser wardrobe(runtime, [this] { return dressup(); }, SEED);
  dressInTheWardrobe(wardrobe);
  // A fatal failure inside the helper ends the helper alone; without this check the test would go
  // on with a half-dressed body.
  if (HasFatalFailure()) return;
  // Kept from before the flower shop, to show later that the shop changes category 17 and leaves 1
  // to 16 as they were.
  const auto outfit = game()->makeoverCats();
  EXPECT_EQ(outfit[10], 2);
  EXPECT_EQ(outfit[14], 2);
  EXPECT_EQ(outfit[4], 3);
  EXPECT_EQ(outfit[13], 2);
  EXPECT_EQ(outfit[5], 2);
  EXPECT_EQ(outfit[17], Game::MAKEOVER_DEFAULT_FRAME) << "the wardrobe records 1 to 16";
  throughTransition(5, Game::FLOWERSHOP_TAG);

  auto shop = screen<FlowerShop>();
  ASSERT_TRUE(shop);
  // Up to 16 here, because the bouquet in category 17 is not chosen yet; the final screen is
  // checked up to 17.
  expectRecordedLook(*shop->body(), 1, 16);
  // The same lookup serves the flower shop, which is found as a Makeover too.
  ChildDresser florist(runtime, [this] { return dressup(); }, SEED + 1);
  ASSERT_TRUE(florist.openPage(1));
  ASSERT_TRUE(florist.turnPage("sub17_4_2")) << "peonies";
  EXPECT_EQ(shop->currentFrame(), 6);
  ASSERT_TRUE(florist.press("color3"));
  ASSERT_TRUE(florist.turnPage(Makeover::CLOSE_TAG));
  EXPECT_EQ(shop->body()->scaleX(), 1) << "page buttons never zoom in the flower shop";
  ASSERT_TRUE(florist.press(Makeover::DONE_TAG));
  EXPECT_EQ(game()->makeoverCats()[17], 2);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(game()->makeoverCats()[n], outfit[n]) << n;
  EXPECT_EQ(game()->currentMission(), 5);
  throughTransition(1, Game::RACEGAME_TAG);

  auto race = screen<RaceGame>();
  ASSERT_TRUE(race);
  // The race stands still behind its tutorial, so driving starts after the button has been
  // clicked.
  until([&] { return race->isPaused2(); }, "the last race's tutorial");
  seconds(0.3);
  clickOn(RaceGame::TUTORIAL_BUTTON);
  race_test::KeenDriver driver(runtime);
  // The driver steers by the coins until the race ends or the ticks run out; the check after the
  // loop tells the two apart.
  for (int i = 0; i < MOST_TICKS && !race->worldGame()->endRace(); ++i) {
    driver.steer(*race->worldGame(), race->worldGame()->moneyVector());
    ticks();
  }
  ASSERT_TRUE(race->worldGame()->endRace());
  seconds(2.1);
  throughTransition(8, Game::FINALENDSCREEN_TAG);

  auto final = screen<EndScreenFinal>();
  // Skipping leaves out the picture, the print and the replay, but failures recorded before this
  // point still count.
  if (!final) GTEST_SKIP() << "the final screen's artwork is not in assets/game.xml yet";
  expectRecordedLook(*final->body(), 1, 17);
  EXPECT_EQ(game()->currentMission(), 1);

  // The picture, saved straight into the save folder.
  clickOnScreen(EndScreenFinal::SAVE_BUTTON);
  // Saving must leave the screen on the frame with its buttons, though the picture itself is
  // compared with the print frame.
  EXPECT_EQ(final->currentLabel(), CameraClass::END_FRAME);
  std::ifstream in(folder_ / "saved" / FlashCamera::PICTURE_NAME, std::ios::binary);
  const std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
  auto picture = testing_support::decodeJpeg(jpeg);
  ASSERT_TRUE(picture) << "no picture saved";
  ASSERT_EQ(picture->width, 800);
  ASSERT_EQ(picture->height, 600);
  // The expected picture is drawn from the print frame, so the screen has to be moved there before
  // the drawing.
  final->gotoAndStop(CameraClass::PRINT_FRAME);
  platform::BitmapData expected(800, 600, 0xFFFFFFFF);
  platform::drawToBitmap(*final->root(), expected);
  platform::BitmapData saved(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const auto rgb = picture->at(x, y);
      // Packs the three colour bytes into one opaque pixel: 0x30, 0x60 and 0xC0 become 0xFF3060C0.
      saved.setPixel(x, y, 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]));
    }
  const auto difference = testing_support::comparePictures(saved, expected);
  // JPEG loses detail, so the pictures are compared by their mean difference per channel and not
  // for equality.
  EXPECT_LT(difference.meanChannelDifference, 4) << "the picture is the screen with her look";
  const platform::Rect look = final->body()->getBounds(&runtime.stage());
  EXPECT_GE(look.x, 0);
  EXPECT_GE(look.y, 0);
  EXPECT_LE(look.x + look.width, 800);
  EXPECT_LE(look.y + look.height, 600) << "nothing of her is cut";
  // Back to the frame with the buttons, since the print button is clicked next.
  final->gotoAndStop(CameraClass::END_FRAME);

  // The page, printed to a private queue.
  server_ = std::make_unique<testing_support::CupsdServer>(std::vector<testing_support::CupsdServer::Queue>{{.name = "letter"}});
  // The socket is known once the server exists, so the settings are filled in after it has been
  // made.
  platform::OsSettings::get().cupsServer = server_->socket();
  platform::OsSettings::get().printQueue = "letter";
  clickOnScreen(EndScreenFinal::PRINT_BUTTON);
  EXPECT_EQ(final->currentLabel(), CameraClass::END_FRAME);
  // The printed page is turned and scaled; rotation 0 and scale 1 show that the screen itself was
  // put back.
  EXPECT_EQ(final->rotation(), 0);
  EXPECT_EQ(final->scaleX(), 1);
  const auto documents = server_->documents();
  ASSERT_EQ(documents.size(), 1u);
  // US Letter in points: 8.5 by 11 inches at 72 points an inch.
  EXPECT_EQ(testing_support::CupsdServer::pageSize(documents.back()), "612 x 792");
  const auto page = testing_support::CupsdServer::render(documents.back());
  const auto ink = page.inkBounds();
  // Turned a quarter and scaled by 0.99: 594 x 792, from x 9.
  EXPECT_NEAR(ink[0], 9, 12);
  EXPECT_NEAR(ink[1], 0, 12);
  // The picture is centred across the page: (612 - 594) / 2 = 9 points on the left, and 9 + 594 =
  // 603 for the right edge.
  EXPECT_NEAR(ink[2], 603, 12);
  EXPECT_NEAR(ink[3], 792, 12);

  // The buttons of "EndFrame" work: replay goes to the title with the first mission.
  game()->setCurrentMission(3);
  clickOnScreen(EndScreenFinal::REPLAY_BUTTON);
  throughTransition(1, Game::TITLESCREEN_TAG);
  EXPECT_EQ(game()->currentMission(), 1);
  EXPECT_TRUE(screen<Titlescreen>());
}

TEST_F(DressupRun, AChildTryingEveryItemOfEveryPageLeavesTheWardrobeWithAConsistentDress) {
  start(Game::MAKEOVER_TAG);
  ticks(2);
  ASSERT_TRUE(dressup());
  ChildDresser child(runtime, [this] { return dressup(); }, SEED + 2);
  for (int page : {2, 3, 4, 5, 6, 13, 14}) {
    ASSERT_TRUE(child.openPage(page)) << page;
    child.tryEverythingOnThePage();
  }
  auto body = dressup()->body();
  // What she wears in the end depends on the child's last clicks, so the rule is checked for
  // whichever case came out.
  const int dress = frameOn(*body, "cat10");
  const int dressDefault = platform::childAs<platform::MovieClip>(*body, "cat10")->totalFrames();
  const auto parked = [&](const char* name) {
    auto clip = platform::childAs<platform::MovieClip>(*body, name);
    return clip->currentFrame() == clip->totalFrames() - 1;
  };
  if (dress != dressDefault) {
    // A worn dress must park both the top and the skirt; without one, neither may be left parked.
    EXPECT_TRUE(parked("cat8") && parked("cat9")) << "a dress hides top and skirt";
  } else {
    EXPECT_FALSE(parked("cat8") || parked("cat9")) << "without a dress nothing is parked";
  }
  ASSERT_TRUE(child.press(Makeover::DONE_TAG));
  // The record must hold the dress seen on the body just before the wardrobe was left.
  EXPECT_EQ(game()->makeoverCats()[10], dress);
}

}  // namespace

/*
 * Runs a dress-up screen whose buttons are told apart by their names. A frame script wires the
 * buttons after each frame change, and a click then either changes the layers of the body at once
 * or goes through changePage(), which shrinks the buttons, moves to the new page and grows its
 * buttons. currentCat_ and currentColor_ carry a choice over to later paint and colour clicks, and
 * currentSub_ holds the page that "close" returns to. Steps that run after a delay hold the screen
 * weakly and check created() before they act. doneClick() stores the frames of the layers in the
 * game and starts the next screen.
 */
#include "dressup/makeover.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "core/base_main.h"
#include "core/movie_button.h"
#include "dressup/frame_scripts.h"
#include "platform/tween/tween.h"
#include "shell/game.h"
#include "shell/pause_overlay.h"
#include "shell/transition.h"
#include "snapshot/camera_class.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace odelia {

namespace {

constexpr const char* GAMES_BUTTONS[] = {"games_button1", "games_button2"};
constexpr std::pair<const char*, double> DRESSUP_MUSIC[] = {
    {"Music3", 0}, {"Music2", Makeover::DRESSUP_MUSIC_VOLUME}, {"Music", 0}};

// substr() stops at the end of the text, so a name shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The "_"-separated whole numbers of a button name's field text; empty when one is not a number.
std::vector<int> numberFields(std::string_view text) {
  std::vector<int> fields;
  while (true) {
    const size_t end = std::min(text.find('_'), text.size());
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + end, value);
    // One bad field empties the whole result: "8_3" gives {8, 3}, but "8_", "8_x" and "8_3b" give
    // {}. The second test is what rejects "3b", where from_chars() reads the 3 and stops early. A
    // number too large for an int is an error as well.
    if (error != std::errc{} || stop != text.data() + end) return {};
    fields.push_back(value);
    if (end == text.size()) return fields;
    text.remove_prefix(end + 1);
  }
}

// The text after the last occurrence of `tag` in the name.
std::string_view afterLast(std::string_view name, std::string_view tag) { return name.substr(name.rfind(tag) + tag.size()); }

platform::TweenValues scaleTo(double scale) { return {{"scaleX", scale}, {"scaleY", scale}}; }

}  // namespace

// Fields not named here keep the defaults written in Setup. The scale of 3 replaces the class
// default of 2 when the script of frame 1 runs.
Makeover::Setup Makeover::wardrobeSetup() {
  return {.startZoomScale = 3,
          .startZoomPoint = platform::Point{-1487.85, -50},
          .nextScreen = Game::FLOWERSHOP_TAG};
}

Makeover::Makeover() : Makeover(wardrobeSetup()) {}

Makeover::Makeover(Setup setup) : setup_(std::move(setup)) {}

void Makeover::construct() {
  MenuPanel::construct();
  scriptEveryFrame(*this, [this](int frame) {
    if (frame == 1) {
      if (setup_.startZoomScale) zoomScale_ = *setup_.startZoomScale;
      if (setup_.startZoomPoint) zoomPoint_ = *setup_.startZoomPoint;
    }
    // Frame scripts can run before create(), when zoneListener_ and the resting position of the
    // body are not set yet. Until then only the zoom values are taken, and create() does the first
    // wiring itself.
    if (created()) updateAllButtons();
  });
}

void Makeover::create() {
  MenuPanel::create();
  if (auto body = bodyClip()) {
    body->stop();
    // This is the resting position that zooming out and pinching return to, so it is read before
    // any tween can move the body.
    initialPoint_ = {body->x(), body->y()};
  }
  if (setup_.cursorClip) initializeMouse();
  zoneListener_ = listener(&Makeover::zoneClick);
  updateAllButtons();
  stopCategories();
  if (setup_.selectsMusic) selectMusic();
  if (requiredChild(PauseOverlay::PAUSE_POP_UP)) pauseOverlay_ = PauseOverlay::attach(*this);
  if (auto panel = requiredChild(PANEL_TAG)) panel->setX(setup_.panelStartX);
  if (BaseMain::currentVersion() != BaseMain::FLASH_VERSION) listenForPinch();
  MovieButton::setButtonNameClick(this, DONE_TAG, MovieButton::bind(std::static_pointer_cast<Makeover>(self()), &Makeover::doneClick));
}

void Makeover::destroy() {
  // The system pointer belongs to the stage and not to this screen, so leaving in the middle of
  // painting would keep it hidden on the screen that follows.
  if (auto* stage = this->stage()) stage->setSystemPointerVisible(true);
  if (auto body = bodyClip()) platform::Tween::killTweensOf(body.get());
  if (auto panel = getChildByName(PANEL_TAG)) platform::Tween::killTweensOf(panel.get());
  MenuPanel::destroy();
}

// ---- Building ----

void Makeover::initializeMouse() {
  auto mouse = mouseClip();
  if (!mouse) return;
  // The clip sits under the pointer, so it must not take the clicks meant for the paint zone and
  // the buttons.
  mouse->setMouseEnabled(false);
  mouse->setMouseChildren(false);
  mouse->stop();
  mouse->setVisible(false);
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&Makeover::mouseMove));
}

void Makeover::mouseMove(platform::Event&) {
  auto mouse = getChildByName(MOUSE_TAG);
  auto body = getChildByName(BODY_TAG);
  if (!mouse || !body || !stage()) return;
  // The pointer position is in stage coordinates and has to be converted to those of the screen.
  // The clip also takes the scale of the body, so it keeps its size relative to the body during a
  // zoom.
  mouse->setPosition(globalToLocal(stage()->mousePosition()));
  mouse->setScale(body->scaleY());
}

void Makeover::changeMouse(bool shown) {
  // The clip and the system pointer take turns, one hidden while the other shows. A screen without
  // the clip returns here and leaves the system pointer alone.
  if (!setup_.cursorClip) return;
  if (auto mouse = mouseClip()) mouse->setVisible(shown);
  if (auto* stage = this->stage()) stage->setSystemPointerVisible(!shown);
}

void Makeover::stopCategories() {
  if (auto body = bodyClip()) BodyLook(*body).reset();
}

void Makeover::selectMusic() {
  // Only volumes change here; no track is started or stopped. Over five seconds "Music2" goes to
  // 0.2 and the other two go to 0, and a track that getSound() does not return is skipped.
  for (const auto& [track, volume] : DRESSUP_MUSIC)
    if (auto sound = SoundList::singleton().getSound(track))
      platform::Tween::to(sound, MUSIC_FADE_SECONDS, {.properties = {{"volume", volume}}, .ease = nullptr});
}

void Makeover::listenForPinch() {
  if (auto* stage = this->stage()) listenWhileVisible(stage, platform::TransformGestureEvent::GESTURE_ZOOM, listener(&Makeover::zoom));
}

// ---- Buttons ----

void Makeover::updateAllButtons() {
  // Runs from create() and from the frame scripts, because the children found by name depend on
  // the frame shown.
  initializePanel();
  for (const char* name : GAMES_BUTTONS)
    if (auto games = getChildByName(name)) {
      games->setProperty(GAME_ZONE, std::string());
      MovieButton::setButtonClick(games.get(), BaseMain::callback(&BaseMain::handleGamesClick));
    }
  auto self = std::static_pointer_cast<Makeover>(this->self());
  using Handler = void (Makeover::*)(platform::MouseEvent&);
  const std::pair<const char*, Handler> named[] = {{HELP_TAG, &Makeover::helpClick},
                                                   {CLOSE_TAG, &Makeover::closeClick},
                                                   {REPLAY_TAG, &Makeover::replayClick},
                                                   {PRINT_TAG, &Makeover::printClick},
                                                   {SAVE_TAG, &Makeover::saveClick}};
  for (const auto& [name, handler] : named) MovieButton::setButtonNameClick(this, name, MovieButton::bind(self, handler));
  if (setup_.rewiresDone) MovieButton::setButtonNameClick(this, DONE_TAG, MovieButton::bind(self, &Makeover::doneClick));
  for (const auto& child : children()) wireButton(*child);
}

std::optional<Makeover::ButtonName> Makeover::readButtonName(std::string_view name) {
  const std::pair<std::string_view, ButtonKind> arrows[] = {{PREV_BUTTON_M, ButtonKind::PREV_M},
                                                            {NEXT_BUTTON_M, ButtonKind::NEXT_M},
                                                            {PREV_BUTTON_A, ButtonKind::PREV_A},
                                                            {NEXT_BUTTON_A, ButtonKind::NEXT_A}};
  std::optional<ButtonName> read;
  // The prefix test also guarantees that afterLast() finds its tag. "cat8_3" gives {8, 3}, and
  // "cat_hat_cat8_3" gives the same, since reading starts after the last "cat". A sub button is
  // read straight after its prefix, so "sub8_20_3" gives {8, 20, 3}.
  if (startsWith(name, BUTTON_CAT_TAG))
    read = ButtonName{ButtonKind::ITEM, numberFields(afterLast(name, BUTTON_CAT_TAG))};
  else if (startsWith(name, BUTTON_FRAME_TAG))
    read = ButtonName{ButtonKind::PAGE, numberFields(afterLast(name, BUTTON_FRAME_TAG))};
  else if (startsWith(name, BUTTON_SUB_TAG))
    read = ButtonName{ButtonKind::SUB, numberFields(name.substr(std::string_view(BUTTON_SUB_TAG).size()))};
  else if (startsWith(name, BUTTON_COLOR_TAG))
    read = ButtonName{ButtonKind::COLOUR, numberFields(afterLast(name, BUTTON_COLOR_TAG))};
  for (const auto& [prefix, kind] : arrows)
    if (!read && startsWith(name, prefix)) read = ButtonName{kind, {}};
  // A name with too few numbers keeps its kind but loses its fields, so wireButton() can tell a
  // misnamed button, which it traces, from a child that is no button at all. "cat8" has one number
  // of the two it needs and ends up here. Surplus numbers stay and are not used.
  if (read && read->fields.size() < fieldsNeeded(read->kind)) read->fields.clear();
  return read;
}

size_t Makeover::fieldsNeeded(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::ITEM: return 2;
    case ButtonKind::SUB: return 3;
    case ButtonKind::PAGE:
    case ButtonKind::COLOUR: return 1;
    default: return 0;
  }
}

void Makeover::wireButton(platform::DisplayObject& child) {
  const auto read = readButtonName(child.name());
  if (!read) return;
  if (read->fields.size() < fieldsNeeded(read->kind)) {
    platform::Trace::write("button '" + child.name() + "' of '" + name() + "' lacks the numbers its name needs");
    return;
  }
  // The numbers are copied into the action, which outlives this call. The check above makes the
  // indexes below valid for each kind.
  const std::vector<int> f = read->fields;
  std::function<void(Makeover&)> action;
  switch (read->kind) {
    case ButtonKind::ITEM: action = [f](Makeover& screen) { screen.catClick(f[0], f[1]); }; break;
    case ButtonKind::PAGE: action = [f](Makeover& screen) { screen.frameClick(f[0]); }; break;
    case ButtonKind::SUB: action = [f](Makeover& screen) { screen.subClick(f[0], f[1], f[2]); }; break;
    case ButtonKind::COLOUR: action = [f](Makeover& screen) { screen.colorClick(f[0]); }; break;
    case ButtonKind::PREV_M: action = &Makeover::prevClickM; break;
    case ButtonKind::NEXT_M: action = &Makeover::nextClickM; break;
    case ButtonKind::PREV_A: action = &Makeover::prevClickA; break;
    case ButtonKind::NEXT_A: action = &Makeover::nextClickA; break;
  }
  // The handler holds the screen weakly, so a button does not keep its own screen alive, and a
  // click does nothing when the screen is gone or not created.
  MovieButton::setButtonClick(&child, [weak = weakSelf(), action](platform::MouseEvent&) {
    if (auto screen = weak.lock(); screen && screen->created()) action(*screen);
  });
}

// ---- Page changes ----

void Makeover::changePage(Move move) {
  animButtons(false);
  // The delay equals the length of the shrink tween, so the page changes when the old buttons have
  // reached scale 0. The move comes before the second animButtons() call because that call has to
  // find the children of the new page.
  platform::Tween::delayedCall(BUTTON_SECONDS, [weak = weakSelf(), move = std::move(move)] {
    auto screen = weak.lock();
    if (!screen || !screen->created()) return;
    move(*screen);
    screen->animButtons(true);
  });
}

void Makeover::animButtons(bool in) {
  std::vector<std::string_view> prefixes = {BUTTON_CAT_TAG, BUTTON_SUB_TAG, BUTTON_COLOR_TAG};
  // Arrows and highlights shrink and grow only when a page button was the last to set
  // frameSource_. The arrow handlers clear it, so the arrows stay in place while the player leafs
  // through pages. Sub buttons and "close" leave it as it was.
  if (frameSource_) prefixes.insert(prefixes.end(), {PREV_BUTTON_TAG, NEXT_BUTTON_TAG, HIGHLIGHT_TAG});
  for (const auto& child : children()) {
    const std::string_view name = child->name();
    const bool animated =
        name == CLOSE_TAG || (std::dynamic_pointer_cast<platform::MovieClip>(child) &&
                              std::any_of(prefixes.begin(), prefixes.end(),
                                          [name](std::string_view prefix) { return startsWith(name, prefix); }));
    if (!animated) continue;
    // A tween starts from the current scale, so the buttons of the new page are set to 0 first in
    // order to grow.
    if (in) child->setScale(0);
    platform::Tween::to(child, BUTTON_SECONDS, {.properties = scaleTo(in ? 1 : 0)});
  }
}

void Makeover::showPage(int frame, Follow follow) {
  gotoAndStop(frame);
  if (follow == Follow::SCREEN_ONLY) return;
  if (auto body = bodyClip()) body->gotoAndStop(frame);
  if (follow == Follow::BODY_AND_CURSOR && setup_.cursorClip)
    if (auto mouse = mouseClip()) mouse->gotoAndStop(frame);
}

void Makeover::stepPage(int delta) {
  // The screen moves by delta, but the clips move one frame from wherever they stand. They stay
  // level with the screen only if they were level before and delta is 1 or -1.
  gotoAndStop(currentFrame() + delta);
  std::vector<std::shared_ptr<platform::MovieClip>> followers = {bodyClip()};
  if (setup_.cursorClip) followers.push_back(mouseClip());
  for (const auto& clip : followers) {
    if (!clip) continue;
    if (delta < 0)
      clip->prevFrame();
    else
      clip->nextFrame();
  }
}

void Makeover::frameClick(int page) {
  // Opening a page from a page button makes "close" lead to page 1 again, whatever sub button was
  // used before.
  currentSub_ = 1;
  frameSource_ = true;
  changeMouse(false);
  if (setup_.pageButtonsZoom) zoomBody(page == 1);
  const Move open = [page](Makeover& screen) { screen.showPage(page + 1, Follow::BODY_AND_CURSOR); };
  // The first click slides the panel in and changes the page only when the slide ends. YOMPO_ is
  // set as the slide starts, so later clicks change the page directly. If the panel is missing,
  // the page still opens and YOMPO_ stays false.
  auto panel = YOMPO_ ? nullptr : requiredChild(PANEL_TAG);
  if (!panel) {
    changePage(open);
    return;
  }
  YOMPO_ = true;
  platform::Tween::to(panel, PANEL_SECONDS,
                      {.properties = {{"x", setup_.panelInX}}, .onComplete = [weak = weakSelf(), open] {
                         if (auto screen = weak.lock(); screen && screen->created()) screen->changePage(open);
                       }});
}

void Makeover::prevClickM() {
  frameSource_ = false;
  changeMouse(false);
  // Stepping back from page 2 wraps to page 7. The wrap goes through showPage() because the body
  // and the cursor clip have to jump there, while stepPage() moves them by a single frame.
  if (currentFrame() == FIRST_M_PAGE)
    changePage([](Makeover& screen) { screen.showPage(LAST_M_PAGE, Follow::BODY_AND_CURSOR); });
  else
    changePage([](Makeover& screen) { screen.stepPage(-1); });
}

void Makeover::nextClickM() {
  frameSource_ = false;
  changeMouse(false);
  if (currentFrame() == LAST_M_PAGE)
    changePage([](Makeover& screen) { screen.showPage(FIRST_M_PAGE, Follow::BODY_AND_CURSOR); });
  else
    changePage([](Makeover& screen) { screen.stepPage(1); });
}

void Makeover::prevClickA() {
  frameSource_ = false;
  // Page 14 leads to 15, and any other page leads to 14. nextClickA() mirrors this: page 15 leads
  // to 14 and any other page to 15.
  const int target = currentFrame() == FIRST_A_PAGE ? SECOND_A_PAGE : FIRST_A_PAGE;
  changePage([target](Makeover& screen) { screen.showPage(target, Follow::BODY_AND_CURSOR); });
}

void Makeover::nextClickA() {
  frameSource_ = false;
  const int target = currentFrame() == SECOND_A_PAGE ? FIRST_A_PAGE : SECOND_A_PAGE;
  changePage([target](Makeover& screen) { screen.showPage(target, Follow::BODY_AND_CURSOR); });
}

void Makeover::closeClick(platform::MouseEvent&) {
  zoomBody(false);
  changeMouse(false);
  changePage([](Makeover& screen) {
    // currentSub_ is 1 unless a sub button stored the page it was pressed on. After a sub button
    // on page 9, the first "close" returns to page 9 and the reset below makes the next one go to
    // page 1.
    screen.showPage(screen.currentSub_, Follow::BODY);
    screen.currentSub_ = 1;
  });
}

void Makeover::helpClick(platform::MouseEvent&) {
  if (auto tutorial = getChildByName(TUTORIAL_TAG)) tutorial->setVisible(true);
}

// ---- Zoom ----

void Makeover::zoomBody(bool in) {
  auto body = bodyClip();
  if (!body) return;
  const double scale = in ? zoomScale_ : 1;
  const platform::Point point = in ? zoomPoint_ : initialPoint_;
  // The targets are absolute values, so zooming in twice does not enlarge the body further.
  // Position and scale move together to keep the wanted part of the body in view.
  platform::Tween::to(body, zoomSpeed_,
                      {.properties = {{"scaleX", scale}, {"scaleY", scale}, {"x", point.x}, {"y", point.y}}});
}

double Makeover::constrain(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

void Makeover::zoom(platform::TransformGestureEvent& event) {
  auto body = bodyClip();
  if (!body) return;
  const double factor = std::max(event.scaleX, event.scaleY);
  const double target = constrain(body->scaleX() * factor, normalScale_, zoomScale_);
  // With the wardrobe's zoom of 3 and the body at scale 1, a gesture factor of 2 gives a target of
  // 2 and a new scale of 1 + 1/5 = 1.2.
  const double scale = body->scaleX() + (target - body->scaleX()) / PINCH_STEPS;
  body->setScale(scale);
  // t runs from 0 at normal scale to 1 at full zoom, so a pinch ends at the same two positions as
  // zoomBody(). At scale 1.2 with a zoom of 3 it is 0.2 / 2 = 0.1. The division needs zoomScale_
  // to differ from normalScale_.
  const double t = (scale - normalScale_) / (zoomScale_ - normalScale_);
  body->setPosition({initialPoint_.x + (zoomPoint_.x - initialPoint_.x) * t,
                     initialPoint_.y + (zoomPoint_.y - initialPoint_.y) * t});
}

// ---- Items, colours and paint ----

void Makeover::catClick(int category, int frame) {
  auto body = bodyClip();
  if (!body) return;
  // The body moves first because the frame it shows decides whether the lookup below finds a paint
  // zone.
  if (setup_.bodyFollowsCategory) body->gotoAndStop(category);
  if (body->getChildByName(CATEGORY_ZONE_TAG)) {
    choosePaint(category, frame);
    return;
  }
  const BodyLook look(*body);
  auto cat = look.required(BodyLook::layerName(BODY_CAT_TAG, category));
  if (!cat) return;
  // Pressing the item already worn takes it off. With "cat8" on frame 3, "cat8_3" removes it and
  // "cat8_5" changes it to frame 5. Only the "cat" layer is compared; the companion layers follow
  // the result.
  if (cat->currentFrame() == frame)
    takeOff(look, category);
  else
    wear(look, category, frame);
}

void Makeover::takeOff(const BodyLook& look, int category) {
  // Wearing the dress parked the top and the skirt, so taking it off has to release both.
  if (category == WHOLE_CATEGORY)
    for (int covered : {TOP_CATEGORY, SKIRT_CATEGORY}) BodyLook::setDefault(look.required(BodyLook::layerName(BODY_CAT_TAG, covered)));
  for (const auto& layer : look.layers(category)) BodyLook::setDefault(layer);
}

void Makeover::wear(const BodyLook& look, int category, int frame) {
  makeRoomFor(look, category);
  for (const auto& layer : look.layers(category)) layer->gotoAndStop(frame);
}

void Makeover::makeRoomFor(const BodyLook& look, int category) {
  const auto catOf = [&look](int n) { return look.required(BodyLook::layerName(BODY_CAT_TAG, n)); };
  if (category == WHOLE_CATEGORY) {
    BodyLook::park(catOf(TOP_CATEGORY));
    BodyLook::park(catOf(SKIRT_CATEGORY));
  } else if (category == TOP_CATEGORY || category == SKIRT_CATEGORY) {
    auto other = catOf(category == TOP_CATEGORY ? SKIRT_CATEGORY : TOP_CATEGORY);
    // Only a parked layer is released. A skirt that is really being worn is not parked and stays
    // on when a top is chosen.
    if (other && BodyLook::isParked(*other)) BodyLook::setDefault(other);
    auto whole = catOf(WHOLE_CATEGORY);
    BodyLook::setDefault(whole);
    // setDefault() was given "cat10" alone, so its companion is moved separately. The frame number
    // is the frame count of "cat10", not that of "under10".
    if (setup_.releaseMovesUnder10 && whole)
      if (auto under = look.required(BodyLook::layerName(UNDER_TAG, WHOLE_CATEGORY))) under->gotoAndStop(whole->totalFrames());
  }
}

void Makeover::choosePaint(int category, int colour) {
  changeMouse(true);
  currentColor_ = colour;
  currentCat_ = category;
  auto body = bodyClip();
  auto zone = body ? body->getChildByName(CATEGORY_ZONE_TAG) : nullptr;
  // A zone that is an Entity carries the listener itself. For a zone of another class the screen
  // registers the same listener, so painting works either way.
  if (auto entity = std::dynamic_pointer_cast<Entity>(zone)) {
    entity->listenWhileVisible(entity, platform::MouseEvent::CLICK, zoneListener_);
  } else if (zone) {
    platform::Trace::write("paint zone '" + zone->name() + "' is not of class " + CATEGORY_ZONE_CLASS +
                           "; the screen listens to it instead");
    listenWhileVisible(zone, platform::MouseEvent::CLICK, zoneListener_);
  }
  zoomBody(true);
}

void Makeover::zoneClick(platform::MouseEvent&) {
  auto body = bodyClip();
  if (!body || !currentCat_ || !currentColor_) return;
  auto cat = BodyLook(*body).required(BodyLook::layerName(BODY_CAT_TAG, *currentCat_));
  if (!cat) return;
  // The first click with a colour shows it at opacity 0.3, and each further click adds 0.175:
  // 0.475, 0.65, 0.825 and 1, five clicks in all. min() stops rounding from going past 1. Another
  // colour starts again at 0.3.
  if (cat->currentFrame() == *currentColor_) {
    if (cat->alpha() < 1) cat->setAlpha(std::min(1.0, cat->alpha() + ALPHA_STEP));
  } else {
    cat->gotoAndStop(*currentColor_);
    cat->setAlpha(MIN_ALPHA);
  }
}

void Makeover::subClick(int category, int base, int frame) {
  // A gown put on from its sub button hides top and skirt as it does from an item button.
  if (auto body = bodyClip()) {
    const BodyLook look(*body);
    makeRoomFor(look, category);
    for (const auto& layer : look.layers(category)) {
      // The frame is set before the colour layer is looked up, so the colour that gets reset is
      // the one of the item just put on.
      layer->gotoAndStop(frame);
      BodyLook::setDefault(BodyLook::colourLayer(*layer));
    }
  }
  currentColor_ = frame;
  currentCat_ = category;
  // The current page is stored now because the screen moves on half a second later. With
  // "sub8_20_3" the layers of category 8 go to frame 3 and the screen opens page 20 + 3 = 23,
  // while the body stays on its own page.
  currentSub_ = currentFrame();
  changePage([page = base + frame](Makeover& screen) { screen.showPage(page, Follow::SCREEN_ONLY); });
}

void Makeover::colorClick(int colour) {
  auto body = bodyClip();
  if (!body || !currentCat_) return;
  std::vector<std::shared_ptr<platform::MovieClip>> colourLayers;
  for (const auto& layer : BodyLook(*body).layers(*currentCat_))
    if (auto colourLayer = BodyLook::colourLayer(*layer)) colourLayers.push_back(colourLayer);
  const auto cat = BodyLook(*body).clip(BODY_CAT_TAG, *currentCat_);
  const auto catColour = cat ? BodyLook::colourLayer(*cat) : nullptr;
  // Choosing the colour already shown goes back to the default colour. This is settled before the
  // loop, which changes the very frame compared here, and the "cat" layer decides for its
  // companions too.
  const bool again = catColour && catColour->currentFrame() == colour;
  for (const auto& layer : colourLayers) {
    if (again)
      BodyLook::setDefault(layer);
    else
      layer->gotoAndStop(colour);
  }
}

// ---- Leaving ----

void Makeover::doneClick(platform::MouseEvent&) {
  zoomBody(false);
  changeMouse(false);
  auto game = Game::singleton();
  auto body = bodyClip();
  if (game && body) {
    const BodyLook look(*body);
    // Both ends are included: the wardrobe stores categories 1 to 16 and the flower shop only 17.
    // A missing layer is skipped and its old record stays. The recording comes before the
    // transition so that the next screen can read the new look.
    for (int category = setup_.firstRecorded; category <= setup_.lastRecorded; ++category)
      if (auto cat = look.required(BodyLook::layerName(BODY_CAT_TAG, category)))
        game->setMakeoverCat(category, cat->currentFrame());
    if (setup_.doneMission) game->setCurrentMission(*setup_.doneMission);
  }
  // Stands outside the condition above, so the player moves on even when there is no game or body
  // to record.
  Transition::start(setup_.nextScreen, setup_.nextVariant);
}

void Makeover::printClick(platform::MouseEvent&) { CameraClass::singleton().print(*this); }

void Makeover::saveClick(platform::MouseEvent&) { CameraClass::singleton().save(*this); }

void Makeover::replayClick(platform::MouseEvent&) { Transition::start(Game::TITLESCREEN_TAG); }

// ---- Children ----

std::shared_ptr<platform::DisplayObject> Makeover::requiredChild(const std::string& name) const {
  // The child is looked up anew on each call because the frame decides which children exist.
  // Callers must be ready for null.
  auto child = getChildByName(name);
  if (!child) platform::Trace::write("screen '" + this->name() + "' has no child '" + name + "'");
  return child;
}

std::shared_ptr<platform::MovieClip> Makeover::bodyClip() const {
  // A child of this name that is not a movie clip also gives null, but without a trace, since
  // requiredChild() did find it.
  return std::dynamic_pointer_cast<platform::MovieClip>(requiredChild(BODY_TAG));
}

std::shared_ptr<platform::MovieClip> Makeover::mouseClip() const {
  return std::dynamic_pointer_cast<platform::MovieClip>(requiredChild(MOUSE_TAG));
}

std::weak_ptr<Makeover> Makeover::weakSelf() { return std::static_pointer_cast<Makeover>(self()); }

void Makeover::syncBody(platform::DisplayObjectContainer& source, platform::DisplayObjectContainer& target) {
  BodyLook(source).copyTo(BodyLook(target));
}

}  // namespace odelia

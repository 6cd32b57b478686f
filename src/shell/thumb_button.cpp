/*
 * Builds the table of button kinds once; each button then takes its link and name from its kind
 * when its timeline enters that kind's link frame.
 */
#include "shell/thumb_button.h"

#include "core/const.h"

namespace odelia {

namespace {

constexpr int PRESSED_FRAME = 3;

std::vector<ThumbButton::Kind> makeKinds() {
  std::vector<ThumbButton::Kind> kinds;
  // Class names count from 1 but pages from 0, so page 0 goes to ThumbTitle1.
  for (size_t i = 0; i < Const::values().TITLE_STORE_PAGES.size(); ++i)
    kinds.push_back({"ThumbTitle" + std::to_string(i + 1), PRESSED_FRAME, "", &Const::values().TITLE_STORE_PAGES[i]});
  kinds.push_back({"ThumbDeveloper", PRESSED_FRAME, "", &Const::values().DEVELOPER_PAGE});
  for (size_t i = 0; i < Const::values().PORTAL_PAGES.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    kinds.push_back({"ThumbPortal" + number, 1, "thumb" + number, &Const::values().PORTAL_PAGES[i]});
  }
  return kinds;
}

}  // namespace

const std::vector<ThumbButton::Kind>& ThumbButton::kinds() {
  // Built on the first call and kept for the rest of the run, so the references that buttons hold
  // to its elements stay valid.
  static const std::vector<Kind> kinds = makeKinds();
  return kinds;
}

void ThumbButton::construct() {
  MovieButton::construct();
  if (!hasProperty(PICTURE_WIDTH)) setProperty(PICTURE_WIDTH, DEFAULT_PICTURE_WIDTH);
  if (!hasProperty(PICTURE_HEIGHT)) setProperty(PICTURE_HEIGHT, DEFAULT_PICTURE_HEIGHT);
  addFrameScript(kind_.linkFrame, [this] {
    setProperty(THUMB_NAME, kind_.thumbName);
    setProperty(THUMB_LINK, *kind_.link);
  });
}

}  // namespace odelia

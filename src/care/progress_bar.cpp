/*
 * Keeps the fill nowhere but in the mask child's horizontal scale, so move reads that scale back
 * and adds to it.
 */
#include "care/progress_bar.h"

#include "platform/trace.h"
#include "platform/tween/tween.h"

namespace odelia {

void ProgressBar::construct() {
  Entity::construct();
  if (!getChildByName(MASK_TAG)) platform::Trace::write("progress bar '" + name() + "' has no '" + MASK_TAG + "'");
}

void ProgressBar::place(double x, double y) {
  setAlpha(0);
  platform::Tween::to(self(), FADE_SECONDS, {.properties = {{"alpha", 1}}, .ease = platform::easing::backOut});
  setX(x);
  setY(y);
  setFill(0);
}

void ProgressBar::dispare() {
  platform::Tween::to(self(), FADE_SECONDS, {.properties = {{"alpha", 0}}, .ease = platform::easing::backOut});
}

double ProgressBar::fill() const {
  auto mask = getChildByName(MASK_TAG);
  return mask ? mask->scaleX() : 0;
}

// The value is stored unclamped, so its range is the caller's to keep: move(0.25) takes 0.5 to
// 0.75. Without the mask, fill stays 0.
void ProgressBar::setFill(double value) {
  if (auto mask = getChildByName(MASK_TAG)) mask->setScaleX(value);
}

}  // namespace odelia

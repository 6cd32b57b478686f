/*
 * Holds an outbound link back until a button has been held long enough. openLink opens the
 * address, passes it over, or puts a gate carrying it on the stage, where Entity's lifecycle calls
 * create to wire the controls. From then on the mouse handlers only set or clear the hold, while
 * advance counts frames and opens the link.
 */
#include "core/grown_ups_gate.h"

#include "core/base_main.h"
#include "core/const.h"
#include "core/library_symbol.h"
#include "core/movie_button.h"
#include "platform/os/url.h"

namespace odelia {

void GrownUpsGate::openLink(const std::string& address) {
  // A refused address is refused at once: a gate before it would lead nowhere.
  if (!Const::values().GROWN_UPS_GATE || !platform::isAllowedUrl(address)) {
    platform::openUrl(address);
    return;
  }
  auto root = BaseMain::singleton();
  platform::Stage* stage = root ? root->stage() : nullptr;
  if (!stage) {
    platform::Trace::write("grown-ups' gate: no game on the stage to ask in; '" + address + "' stays closed");
    return;
  }
  if (shown(*stage)) {
    platform::Trace::write("grown-ups' gate: already asking; '" + address + "' passed over");
    return;
  }
  auto gate = buildSymbol<GrownUpsGate>(*root, SYMBOL);
  if (!gate) return;
  // Name and address are set before the gate joins the stage: shown() finds it by that name, and
  // advance and cancel read the address.
  gate->setName(NAME);
  gate->address_ = address;
  stage->addChild(gate);
}

std::shared_ptr<GrownUpsGate> GrownUpsGate::shown(platform::Stage& stage) {
  // A child of that name but of another class counts as no gate.
  return std::dynamic_pointer_cast<GrownUpsGate>(stage.getChildByName(NAME));
}

void GrownUpsGate::create() {
  auto hold = Util::getDisplayObjectByPath(this, HOLD_BUTTON);
  auto close = Util::getDisplayObjectByPath(this, CLOSE_BUTTON);
  if (!hold || !close || !Util::getDisplayObjectByPath(this, HOLD_METER))
    platform::Misuse::report("the grown-ups' gate lacks its hold button, close button or meter");
  listenWhileVisible(hold, platform::MouseEvent::MOUSE_DOWN, listener(&GrownUpsGate::startHolding));
  // Letting go anywhere, sliding off the button or the pointer leaving the window breaks the hold.
  listenWhileVisible(hold, platform::MouseEvent::ROLL_OUT, listener(&GrownUpsGate::stopHolding));
  listenWhileVisible(stage(), platform::MouseEvent::MOUSE_UP, listener(&GrownUpsGate::stopHolding));
  listenWhileVisible(stage(), platform::Event::MOUSE_LEAVE, listener(&GrownUpsGate::stopHolding));
  listenWhileVisible(stage(), platform::Event::DEACTIVATE, listener(&GrownUpsGate::stopHolding));
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&GrownUpsGate::advance));
  MovieButton::setButtonClick(close.get(),
                              MovieButton::bind(std::static_pointer_cast<GrownUpsGate>(self()), &GrownUpsGate::cancel));
  showProgress();
}

void GrownUpsGate::startHolding(platform::MouseEvent&) { holding_ = true; }

// The count returns to zero, so two holds of two seconds each do not add up to three.
void GrownUpsGate::stopHolding(platform::Event&) {
  holding_ = false;
  framesHeld_ = 0;
  showProgress();
}

void GrownUpsGate::advance(platform::Event&) {
  if (!holding_) return;
  ++framesHeld_;
  showProgress();
  if (framesHeld_ < HOLD_FRAMES) return;
  // Copied first, so that nothing of the gate is needed once remove() has taken it off the stage.
  const std::string address = address_;
  remove();
  platform::openUrl(address);
}

void GrownUpsGate::showProgress() {
  auto meter = std::dynamic_pointer_cast<platform::MovieClip>(Util::getDisplayObjectByPath(this, HOLD_METER));
  if (!meter) return;
  const int last = meter->totalFrames();
  // Multiplies before dividing to keep the integer steps fine. A meter of 31 frames shows 1 at the
  // start, 16 halfway and 31 when the hold is complete.
  meter->gotoAndStop(1 + framesHeld_ * (last - 1) / HOLD_FRAMES);
}

void GrownUpsGate::cancel(platform::MouseEvent&) {
  platform::Trace::write("grown-ups' gate: closed; '" + address_ + "' stays closed");
  remove();
}

}  // namespace odelia

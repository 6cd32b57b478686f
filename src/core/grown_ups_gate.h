#pragma once
// The grown-ups' gate: every outbound link of the game goes through GrownUpsGate::openLink. While
// the gate is on (the default) a small panel comes up over the running game, and the link opens
// only once someone has held its button down for three seconds without letting go, which a young
// child's taps and clicks never do. Its close button, or Escape, cancels the link. With the gate
// off (Const::GROWN_UPS_GATE) the link opens at once.

#include <string>

#include "core/entity.h"
#include "platform/display/stage.h"

namespace odelia {

class GrownUpsGate : public Entity {
 public:
  static constexpr const char* SYMBOL = "GrownUpsGate";
  static constexpr const char* NAME = "grownUpsGate";
  static constexpr const char* HOLD_BUTTON = "panel/holdButton";
  static constexpr const char* HOLD_METER = "panel/holdMeter";
  static constexpr const char* CLOSE_BUTTON = "panel/closeButton";
  static constexpr int HOLD_SECONDS = 3;
  static constexpr int HOLD_FRAMES = HOLD_SECONDS * platform::Stage::FRAME_RATE;

  // Opens the address at once with the gate off; otherwise shows the gate on the root's stage
  // for it. While a gate is up, further links are passed over. Without a root or a gate in its
  // library nothing opens, with a trace line.
  static void openLink(const std::string& address);
  // The gate on the stage, if one is up.
  static std::shared_ptr<GrownUpsGate> shown(platform::Stage& stage);

  const std::string& address() const { return address_; }
  // Frames the hold button has been held so far without a break.
  int framesHeld() const { return framesHeld_; }

 protected:
  void create() override;

 private:
  void startHolding(platform::MouseEvent& event);
  void stopHolding(platform::Event& event);
  void advance(platform::Event& event);
  void showProgress();
  void cancel(platform::MouseEvent& event);

  std::string address_;
  bool holding_ = false;
  int framesHeld_ = 0;
};

}  // namespace odelia

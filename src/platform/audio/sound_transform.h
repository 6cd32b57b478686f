#pragma once
// The volume and pan of a sound channel. Pan is linear: at pan p > 0 the left side is scaled by
// 1 - p and the right side is untouched, and the reverse for p < 0; centre pan leaves both sides.

namespace platform {

struct SoundTransform {
  double volume = 1;  // 0 (silent) to 1
  double pan = 0;     // -1 (left) to 1 (right)

  double leftGain() const { return volume * (pan > 0 ? 1 - pan : 1); }
  double rightGain() const { return volume * (pan < 0 ? 1 + pan : 1); }
};

}  // namespace platform

#pragma once
// Sums the live voices into stereo float frames. The output device calls mix() from its own thread;
// the game thread adds, commits and removes voices. One lock guards the voices and their fields.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/voice.h"

namespace platform {

class Mixer {
 public:
  using Lock = std::unique_lock<std::mutex>;
  Lock lock() const { return Lock(mutex_); }

  // The voice is mixed once commit() has run, so that its volume and pan, set after the start,
  // are in place before it is first heard.
  void add(std::shared_ptr<Voice> voice);
  void commit();
  // Puts `next` where `previous` was, live at once, in the same buffer.
  void replace(const std::shared_ptr<Voice>& previous, std::shared_ptr<Voice> next);
  void remove(const std::shared_ptr<Voice>& voice);
  void removeAll();

  // Overwrites `frames` frames of `out` with the mix, each sample clamped to -1..1.
  void mix(float* out, size_t frames);
  // Waits until the live voices of streamed sounds that are heard have their next `frames` frames
  // decoded.
  void awaitStreams(size_t frames) const;

  // The voices whose end is due, in order of starting; they stay in the mixer until removed.
  std::vector<std::shared_ptr<Voice>> takeEndsDue();
  // The voices of generated sounds still taking input.
  std::vector<std::shared_ptr<Voice>> streamsTakingInput() const;

 private:
  void mixVoice(Voice& voice, float* out, size_t frames);
  static bool heard(const Voice& voice);
  void removeLocked(const std::shared_ptr<Voice>& voice);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<float> scratch_;
};

}  // namespace platform

#pragma once
// The sound card, through SDL: its callback thread pulls the mix. Keeps SDL out of every header.

#include <memory>
#include <string>

namespace platform {

class Mixer;

class SdlAudioOutput {
 public:
  // None when there is no usable device; `error` says why.
  static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<Mixer> mixer, std::string& error);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

 private:
  SdlAudioOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
  static void fill(void* self, unsigned char* stream, int bytes);

  std::shared_ptr<Mixer> mixer_;
  unsigned device_ = 0;
};

}  // namespace platform

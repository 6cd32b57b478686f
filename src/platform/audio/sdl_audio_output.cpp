#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/pcm_data.h"
#include "platform/trace.h"

namespace platform {

namespace {

// libasound, which SDL loads to reach the sound card, prints its complaints (no card, no such
// device) to standard error. They go to the trace instead: a handler, which ALSA may call on the
// audio thread, keeps them, and the game thread writes them out around opening the device.
class AlsaMessages {
 public:
  static AlsaMessages& instance() {
    static AlsaMessages messages;
    return messages;
  }
  void flushToTrace() {
    std::deque<std::string> lines;
    {
      std::lock_guard lock(mutex_);
      lines.swap(lines_);
    }
    for (const std::string& line : lines) Trace::write("audio back end: " + line);
  }

 private:
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(ErrorHandler);
  static constexpr size_t MAX_KEPT = 64;

  // libasound stays loaded for the life of the process, whatever SDL does with it: it keeps its
  // parsed configuration in its own globals, and this handler installed.
  AlsaMessages() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;  // no ALSA on this system: nothing will print
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&keep);
  }
  // From here on, whatever ALSA still says at exit is dropped.
  ~AlsaMessages() {
    if (setHandler_) setHandler_(&ignore);
  }

  static void ignore(const char*, int, const char*, int, const char*, ...) {}
  static void keep(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = std::string(text) + " (" + (function ? function : "?") + ", " + (file ? file : "?") + ":" +
                          std::to_string(line) + (error ? ", error " + std::to_string(error) : "") + ")";
    AlsaMessages& messages = instance();
    std::lock_guard lock(messages.mutex_);
    if (messages.lines_.size() < MAX_KEPT) messages.lines_.push_back(std::move(message));
  }

  SetHandler setHandler_ = nullptr;
  std::mutex mutex_;
  std::deque<std::string> lines_;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<Mixer> mixer, std::string& error) {
  AlsaMessages& alsa = AlsaMessages::instance();
  struct Flush {
    AlsaMessages& alsa;
    ~Flush() { alsa.flushToTrace(); }
  } flush{alsa};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(std::move(mixer)));
  SDL_AudioSpec wanted{};
  wanted.freq = PcmData::SAMPLE_RATE;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::fill;
  wanted.userdata = output.get();
  // SDL converts from this format to whatever the device takes.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (output->device_ == 0) {
    error = SDL_GetError();
    return nullptr;  // the destructor quits the subsystem again
  }
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AlsaMessages::instance().flushToTrace();
}

void SdlAudioOutput::fill(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  output->mixer_->mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace platform

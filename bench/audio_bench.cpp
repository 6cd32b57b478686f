// The mixer's cost per second of audio, as the sound card's thread pays it: the three music loops
// of the game (all playing, two of them faded out as on most screens) and ten effects at once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/pcm_data.h"
#include "platform/audio/voice.h"

namespace {

using platform::AssetSource;
using platform::Mixer;
using platform::PcmData;
using platform::Voice;

constexpr size_t DEVICE_BLOCK = 1024;  // frames the sound card asks for at a time

std::shared_ptr<const PcmData> tone(double seconds, double frequency) {
  std::vector<float> frames;
  for (size_t i = 0; i < static_cast<size_t>(seconds * PcmData::SAMPLE_RATE); ++i) {
    auto s = static_cast<float>(0.3 * std::sin(2 * M_PI * frequency * i / PcmData::SAMPLE_RATE));
    frames.push_back(s);
    frames.push_back(s);
  }
  return std::make_shared<const PcmData>(PcmData::fromFloats(frames));
}

void addVoice(Mixer& mixer, const std::shared_ptr<const PcmData>& pcm, float gain) {
  auto voice = std::make_shared<Voice>(std::make_unique<AssetSource>(pcm, 0, 1 << 20));
  voice->gainLeft = voice->gainRight = gain;
  mixer.add(voice);
}

void MixOneSecond(benchmark::State& state) {
  const auto musicVoices = static_cast<int>(state.range(0));
  const auto effectVoices = static_cast<int>(state.range(1));
  Mixer mixer;
  for (int i = 0; i < musicVoices; ++i) addVoice(mixer, tone(70, 220 + 110 * i), i == musicVoices - 1 ? 0.2f : 0.0f);
  for (int i = 0; i < effectVoices; ++i) addVoice(mixer, tone(0.5, 880 + 55 * i), 0.2f);
  mixer.commit();
  std::vector<float> out(2 * DEVICE_BLOCK);
  for (auto _ : state) {
    for (size_t done = 0; done < PcmData::SAMPLE_RATE; done += DEVICE_BLOCK) {
      mixer.mix(out.data(), DEVICE_BLOCK);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["voices"] = musicVoices + effectVoices;
  state.counters["audio_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Arguments: music voices, effect voices.
BENCHMARK(MixOneSecond)->Args({3, 10})->Args({3, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond);

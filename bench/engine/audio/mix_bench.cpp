// Mixing cost of 32 playing sources: CPU time spent per second of audio produced.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/detail/mixer.h"
#include "engine/audio/detail/resampler.h"

namespace {

constexpr int kSources = 32;

std::shared_ptr<engine::AudioClip> Tone(double seconds) {
  const int frames = static_cast<int>(seconds * engine::AudioClip::kSampleRate);
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    s[2 * static_cast<size_t>(i)] = s[2 * static_cast<size_t>(i) + 1] =
        static_cast<int16_t>(8000 * std::sin(6.2831853 * 440.0 * i / engine::AudioClip::kSampleRate));
  return std::make_shared<engine::AudioClip>("Tone", std::move(s));
}

float PitchOf(int i) { return 0.5f + 0.05f * static_cast<float>(i); }  // 0.5 .. 2.05, none at 1

// The resampling alone: 32 voices each writing one second of audio.
void BM_Resample32VoicesOneSecond(benchmark::State& state) {
  auto clip = Tone(2.0);
  std::vector<int16_t> out(1024 * 2);
  std::vector<double> pos(kSources, 0.0);
  for (auto _ : state) {
    for (int v = 0; v < kSources; ++v)
      for (int done = 0; done < engine::AudioClip::kSampleRate; done += 1024)
        engine::detail::Resample(clip->Samples().data(), clip->Frames(), &pos[static_cast<size_t>(v)], PitchOf(v), true,
                                 out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("CPU per second of audio, 32 voices");
}
BENCHMARK(BM_Resample32VoicesOneSecond)->Unit(benchmark::kMillisecond);

// The whole mixer: SDL_mixer on its disk driver writing to /dev/null as fast as it can, 32
// channels playing through the pitch effect. Timed by the audio thread's own CPU clock.
std::atomic<long long> gFrames{0};
std::atomic<long long> gThreadNs{0};

double ThreadCpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

void SDLCALL CountMixed(void*, Uint8*, int len) {
  gFrames.fetch_add(len / 4);
  gThreadNs.store(static_cast<long long>(ThreadCpuNow()));
}

void BM_Mixer32SourcesOneSecond(benchmark::State& state) {
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  std::string error;
  if (!engine::detail::MixerOpen("disk", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto clip = Tone(2.0);
  for (int i = 0; i < kSources; ++i)
    engine::detail::MixerStartVoice(engine::detail::MixerAcquireVoice(), clip, 0.0, PitchOf(i), true, 0.5f);
  Mix_SetPostMix(CountMixed, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (auto _ : state) {
    const long long f0 = gFrames.load();
    const long long t0 = gThreadNs.load();
    while (gFrames.load() - f0 < engine::AudioClip::kSampleRate)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    const long long frames = gFrames.load() - f0;
    const double cpu = static_cast<double>(gThreadNs.load() - t0) * 1e-9;
    state.SetIterationTime(cpu * engine::AudioClip::kSampleRate / static_cast<double>(frames));
  }
  Mix_SetPostMix(nullptr, nullptr);
  engine::detail::MixerClose();
  state.SetLabel("audio-thread CPU per second of audio, 32 sources");
}
BENCHMARK(BM_Mixer32SourcesOneSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

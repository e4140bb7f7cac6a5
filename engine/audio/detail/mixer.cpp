// SDL_mixer back end. Every channel plays a silent looping carrier; a per-channel effect replaces
// the carrier's bytes with the clip read at the pitch's rate. That keeps SDL_mixer's channel
// bookkeeping, volume and mixing, and adds the one thing its chunks cannot do: play faster or
// slower.
#include "engine/audio/detail/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/detail/resampler.h"
#include "engine/core/file_io.h"

namespace engine::detail {
namespace {

constexpr int kChunkFrames = 1024;    // about 23 ms per mix at 44.1 kHz
// The silent device's thread sleeps a chunk's length between mixes and closing waits for it to
// wake; headless runs open and close it at every boot (each test, each checker run), so its
// chunks are short: about 6 ms.
constexpr int kSilentChunkFrames = 256;
constexpr int kCarrierBytes = 16384;  // any length works; longer means fewer loop turns per mix

struct Voice {
  // Written by the main thread only while the channel is halted (Mix_HaltChannel waits for the
  // mixing thread), read by the effect while it plays.
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // source frames; the effect's own while the channel plays
  std::atomic<double> rate{1.0};
  std::atomic<bool> loop{false};
  bool lent = false;  // main thread
};

struct State {
  bool open = false;
  uint32_t generation = 0;
  std::vector<uint8_t> carrierBytes = std::vector<uint8_t>(kCarrierBytes, 0);
  Mix_Chunk* carrier = nullptr;
  std::array<Voice, AudioDevice::kMixerChannels> voices;
};

State& S() {
  static State s;
  return s;
}

Voice* Live(VoiceId id) {
  auto& s = S();
  if (!s.open || id.generation != s.generation || id.index < 0 || id.index >= AudioDevice::kMixerChannels)
    return nullptr;
  return &s.voices[static_cast<size_t>(id.index)];
}

void SDLCALL VoiceEffect(int, void* stream, int len, void* udata) {
  auto* v = static_cast<Voice*>(udata);
  const AudioClip* clip = v->clip.get();
  const int frames = len / static_cast<int>(AudioClip::kChannels * sizeof(int16_t));
  Resample(clip ? clip->Samples().data() : nullptr, clip ? clip->Frames() : 0, &v->position,
           v->rate.load(std::memory_order_relaxed), v->loop.load(std::memory_order_relaxed),
           static_cast<int16_t*>(stream), frames);
}

}  // namespace

bool MixerOpen(const char* driver, std::string* error) {
  auto& s = S();
  if (s.open) return true;
  // An override beats SDL_AUDIODRIVER, so "silent" stays silent on a desktop with speakers.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    *error = std::string("SDL audio: ") + SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // No format changes allowed: SDL converts for the device, and clips and effects can rely on
  // 16-bit stereo at one rate.
  const bool silent = driver && std::string_view(driver) == "dummy";
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels,
                          silent ? kSilentChunkFrames : kChunkFrames, nullptr, 0) != 0) {
    *error = std::string("SDL_mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(AudioDevice::kMixerChannels);
  s.carrier = Mix_QuickLoad_RAW(s.carrierBytes.data(), static_cast<Uint32>(s.carrierBytes.size()));
  ++s.generation;
  s.open = true;
  return true;
}

void MixerClose() {
  auto& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  if (s.carrier) Mix_FreeChunk(s.carrier);
  s.carrier = nullptr;
  for (auto& v : s.voices) {
    v.clip.reset();
    v.lent = false;
  }
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
}

bool MixerIsOpen() { return S().open; }

const char* MixerDriver() {
  if (!S().open) return "";
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

VoiceId MixerAcquireVoice() {
  auto& s = S();
  if (!s.open) return {};
  for (int i = 0; i < AudioDevice::kMixerChannels; ++i) {
    auto& v = s.voices[static_cast<size_t>(i)];
    if (!v.lent) {
      v.lent = true;
      return {i, s.generation};
    }
  }
  return {};
}

void MixerReleaseVoice(VoiceId id) {
  Voice* v = Live(id);
  if (!v) return;
  Mix_HaltChannel(id.index);
  v->clip.reset();
  v->lent = false;
}

void MixerStartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, double startSeconds, double pitch, bool loop,
                     float volume) {
  Voice* v = Live(id);
  if (!v || !clip) return;
  // Halting drops the effects of a playing channel only; a channel that failed to start may
  // still hold one, so the list is cleared either way before this play registers its own.
  Mix_HaltChannel(id.index);
  Mix_UnregisterAllEffects(id.index);
  v->clip = std::move(clip);
  v->position = std::max(0.0, startSeconds) * AudioClip::kSampleRate;
  v->rate.store(pitch);
  v->loop.store(loop);
  Mix_Volume(id.index, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  Mix_RegisterEffect(id.index, VoiceEffect, nullptr, v);
  Mix_PlayChannel(id.index, S().carrier, -1);
}

void MixerStopVoice(VoiceId id) {
  Voice* v = Live(id);
  if (!v) return;
  Mix_HaltChannel(id.index);
  v->clip.reset();
}

void MixerSetVoicePitch(VoiceId id, double pitch) {
  if (Voice* v = Live(id)) v->rate.store(pitch);
}

void MixerSetVoiceLoop(VoiceId id, bool loop) {
  if (Voice* v = Live(id)) v->loop.store(loop);
}

void MixerSetVoiceVolume(VoiceId id, float volume) {
  if (Live(id)) Mix_Volume(id.index, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int MixerPlayingCount() { return S().open ? Mix_Playing(-1) : 0; }

namespace {

// Takes the chunk's samples out (the clip must outlive this device: it stays in caches across a
// reopen) and frees it.
std::shared_ptr<AudioClip> ClipFromChunk(Mix_Chunk* chunk, const std::string& what, std::string clipName,
                                         std::string* error) {
  if (!chunk) {
    *error = "'" + what + "' is not a sound that can be decoded (" + Mix_GetError() + ")";
    return nullptr;
  }
  const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
  std::vector<int16_t> data(samples, samples + chunk->alen / sizeof(int16_t));
  Mix_FreeChunk(chunk);
  if (data.size() < AudioClip::kChannels) {
    *error = "'" + what + "' holds no sound";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(clipName), std::move(data));
}

}  // namespace

std::shared_ptr<AudioClip> MixerDecodeFile(const std::string& path, std::string* error) {
  if (!S().open) {
    *error = "no audio device to decode '" + path + "' with";
    return nullptr;
  }
  // Sounds are content: a regular file under a cap (music runs to a few megabytes), decoded from memory.
  constexpr std::uintmax_t kMaxSoundBytes = 64u << 20;
  const engine::Result<std::string> bytes = engine::ReadInputFile(path, kMaxSoundBytes);
  if (!bytes) {
    *error = bytes.ErrorText();
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  return ClipFromChunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr, path, std::filesystem::path(path).stem().string(), error);
}

std::shared_ptr<AudioClip> MixerDecodeBytes(const std::uint8_t* data, std::size_t size, const std::string& name,
                                            std::string* error) {
  if (!S().open) {
    *error = "no audio device to decode '" + name + "' with";
    return nullptr;
  }
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    *error = "'" + name + "' is too large to decode";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) {
    *error = "'" + name + "' cannot be read (" + SDL_GetError() + ")";
    return nullptr;
  }
  return ClipFromChunk(Mix_LoadWAV_RW(rw, 1), name, std::filesystem::path(name).stem().string(), error);
}

}  // namespace engine::detail

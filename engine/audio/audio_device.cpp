// AudioDevice: which output to open, opening it lazily, and the fall-back to silence.
#include "engine/audio/audio_device.h"

#include "engine/audio/detail/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct State {
  AudioOutput output = AudioOutput::Silent;
  bool silent = true;  // what the open device is, once open
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void AudioDevice::SetOutput(AudioOutput output) {
  if (S().output == output) return;
  S().output = output;
  if (detail::MixerIsOpen()) Close();
}

AudioOutput AudioDevice::Output() { return S().output; }

bool AudioDevice::Open() {
  if (detail::MixerIsOpen()) return true;
  std::string error;
  if (S().output == AudioOutput::Speakers) {
    if (detail::MixerOpen(nullptr, &error)) {
      S().silent = std::string(detail::MixerDriver()) == "dummy";
      Log::Info("Audio: " + std::string(detail::MixerDriver()) + ", " + std::to_string(AudioClip::kSampleRate) +
                " Hz, " + std::to_string(kMixerChannels) + " channels");
      return true;
    }
    Log::Warning("Audio: no sound device (" + error + "); playing silently");
  }
  if (detail::MixerOpen("dummy", &error)) {
    S().silent = true;
    return true;
  }
  Log::Error("Audio: even the silent device cannot run (" + error + "); clips cannot load");
  return false;
}

bool AudioDevice::IsOpen() { return detail::MixerIsOpen(); }

bool AudioDevice::IsSilent() { return !detail::MixerIsOpen() || S().silent; }

std::string AudioDevice::DriverName() { return detail::MixerDriver(); }

void AudioDevice::Close() { detail::MixerClose(); }

int AudioDevice::PlayingChannelCount() { return detail::MixerPlayingCount(); }

}  // namespace engine

// RegisterAudioComponents: the module's names, readers, frame hook and reset.
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/detail/mixer.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/content/addressed_content.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Result<std::shared_ptr<AudioClip>> ReadClip(const std::string& path) {
  if (!AudioDevice::Open()) return Error{"no audio device to decode '" + path + "' with"};
  std::string error;
  std::shared_ptr<AudioClip> clip = detail::MixerDecodeFile(path, &error);
  if (!clip) return Error{error};
  return clip;
}

Result<std::shared_ptr<AudioClip>> ReadBundledClip(ByteView bytes, const std::string& source,
                                                   const std::shared_ptr<TemplateInstances>&) {
  if (!AudioDevice::Open()) return Error{"no audio device to decode '" + source + "' with"};
  std::string error;
  std::shared_ptr<AudioClip> clip = detail::MixerDecodeBytes(bytes.data(), bytes.size(), source, &error);
  if (!clip) return Error{error.empty() ? source + ": cannot be decoded" : error};
  return clip;
}

}  // namespace

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  AddressedContent::RegisterReader<AudioClip>(".wav", ReadClip);
  AddressedContent::RegisterReader<AudioClip>(".ogg", ReadClip);
  AssetBundle::RegisterReader<AudioClip>(".wav", ReadBundledClip);
  AssetBundle::RegisterReader<AudioClip>(".ogg", ReadBundledClip);
  // Frame hooks outlive boots, so the hook is added once per process.
  static const int hook = FrameHooks::Add(
      FramePhase::Update, [] { AudioSource::AdvanceAll(Time::DeltaTime()); }, FramePriority::kAudio);
  (void)hook;
  EngineReset::Register("engine.audio", [] {
    AudioSource::ResetAll();
    AudioDevice::Close();
    AudioDevice::SetOutput(AudioOutput::Silent);
  });
}

}  // namespace engine

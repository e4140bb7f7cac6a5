// AudioClip: construction and the addressed load.
#include "engine/audio/audio_clip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  if (samples_.size() % kChannels) samples_.pop_back();
}

AssetHandle<AudioClip> AudioClip::LoadAsync(const std::string& address) {
  return AddressedContent::LoadAssetAsync<AudioClip>(address);
}

}  // namespace engine

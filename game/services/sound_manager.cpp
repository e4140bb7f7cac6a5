// SoundManager: channels, the clip cache, the ad watch and the play rules.
#include "game/services/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/rx/value_watch.h"
#include "game/ads/ad_network_manager.h"
#include "game/stage/addressable_asset_manager.h"
#include "game/services/sound_effect.h"
#include "game/stage/asset_path.h"
#include "game/stage/stage_sound.h"

namespace Vorn {
namespace {

// The stage's sound port: its effects by their names here, through the live manager.
[[maybe_unused]] const bool kStageSoundPlayer =
    (StageSound::SetPlayer([](StageSoundEffect effect, bool isLoop, float volume, float pitch, bool canDuplicated) {
       SoundManager* sound = SoundManager::Instance();
       if (!sound) return;
       switch (effect) {
         case StageSoundEffect::Clear:
           sound->PlaySE(std::string(ToString(SoundEffect::ClearSE)), isLoop, volume, pitch, canDuplicated);
           return;
       }
     }),
     true);

}  // namespace

void SoundManager::Awake() {
  KQ::SingletonComponent<SoundManager>::Awake();
  for (int i = 0; i < maxSourceCount; ++i)
    seSourceList_.push_back(GetGameObject().AddComponent<engine::AudioSource>()->GetRef<engine::AudioSource>());
  auto* bgm = GetGameObject().AddComponent<engine::AudioSource>();
  bgm->SetLoop(true);
  bgmSource_ = bgm->GetRef<engine::AudioSource>();
  auto* environment = GetGameObject().AddComponent<engine::AudioSource>();
  environment->SetLoop(true);
  environmentalSoundSource_ = environment->GetRef<engine::AudioSource>();
  engine::rx::EveryValueChanged(GetLifetime(), [] {
    return AdNetworkManager::Instance().IsFullScreenAdShowing();
  }).Subscribe([this](bool showing) {
      SetBgmMute(showing);
    }).AddTo(*this);
}

void SoundManager::PlayBGM(const std::string& bgmName, float volume) {
  engine::AudioSource* bgm = bgmSource_.Get();
  if (bgm && bgm->Clip() && bgm->Clip()->Name() == bgmName) return;
  bgmOrgVolume_ = volume;
  WithClip(bgmName, AssetPath::Sound::BGM(bgmName),
           [this, volume](const ClipPtr& clip) { Play(clip, SoundType::BGM, true, volume, 1.0f); });
}

void SoundManager::StopBGM() { Clear(bgmSource_.Get()); }

void SoundManager::SetBgmMute(bool isMute) {
  isBgmMuted_ = isMute;
  if (engine::AudioSource* bgm = bgmSource_.Get()) bgm->SetVolume(isMute ? 0.0f : bgmOrgVolume_);
}

void SoundManager::SetBGMPitch(float value) {
  if (engine::AudioSource* bgm = bgmSource_.Get()) bgm->SetPitch(value);
}

void SoundManager::PlaySE(const std::string& seName, bool isLoop, float volume, float pitch, bool canDuplicated) {
  if (!canDuplicated) StopSE(seName);
  WithClip(seName, AssetPath::Sound::SE(seName),
           [this, isLoop, volume, pitch](const ClipPtr& clip) { Play(clip, SoundType::SE, isLoop, volume, pitch); });
}

void SoundManager::StopSE() {
  for (auto& se : seSourceList_) Clear(se.Get());
}

void SoundManager::StopSE(const std::string& seName) {
  for (auto& ref : seSourceList_) {
    engine::AudioSource* se = ref.Get();
    if (se && se->IsPlaying() && se->Clip() && se->Clip()->Name() == seName) {
      Clear(se);
      return;
    }
  }
}

void SoundManager::PlayEnvironmentalSound(const std::string& soundName, float volume) {
  engine::AudioSource* environment = environmentalSoundSource_.Get();
  if (environment && environment->Clip() && environment->Clip()->Name() == soundName) return;
  WithClip(soundName, AssetPath::Sound::SE(soundName),
           [this, volume](const ClipPtr& clip) { Play(clip, SoundType::Environment, true, volume, 1.0f); });
}

void SoundManager::StopEnvironmentalSound() { Clear(environmentalSoundSource_.Get()); }

std::shared_ptr<const engine::AudioClip> SoundManager::CachedClip(const std::string& name) const {
  auto it = audioDictionary_.find(name);
  return it == audioDictionary_.end() ? nullptr : it->second;
}

int SoundManager::PlayingSECount() const {
  int n = 0;
  for (auto& se : seSourceList_)
    if (engine::AudioSource* s = se.Get()) n += s->IsPlaying();
  return n;
}

void SoundManager::WithClip(const std::string& name, const std::string& address,
                            std::function<void(const ClipPtr&)> play) {
  if (auto it = audioDictionary_.find(name); it != audioDictionary_.end()) {
    play(it->second);
    return;
  }
  AddressableAssetManager::LoadAsObservable<engine::AudioClip>(address)
      .Subscribe(
          [this, name, play](const std::shared_ptr<engine::AudioClip>& clip) {
            play(clip);
            // A load of the same name that landed first keeps its entry.
            audioDictionary_.emplace(name, clip);
          },
          [](std::exception_ptr) {})  // the loader has logged the failure; nothing is cached
      .AddTo(*this);
}

void SoundManager::Play(const ClipPtr& clip, SoundType soundType, bool isLoop, float vol, float pitch) {
  engine::AudioSource* source = GetAudioSource(soundType);
  if (!source) return;  // every effect channel is busy: the request is dropped
  source->SetClip(clip);
  source->SetLoop(isLoop);
  // Music that starts under a full-screen ad starts muted; unmuting restores its volume.
  source->SetVolume(soundType == SoundType::BGM && isBgmMuted_ ? 0.0f : vol);
  source->SetPitch(pitch);
  source->Play();
}

engine::AudioSource* SoundManager::GetAudioSource(SoundType soundType) {
  switch (soundType) {
    case SoundType::BGM:
      return bgmSource_.Get();
    case SoundType::Environment:
      return environmentalSoundSource_.Get();
    case SoundType::SE:
      return GetNotPlayingSESource();
  }
  return nullptr;
}

engine::AudioSource* SoundManager::GetNotPlayingSESource() {
  for (auto& ref : seSourceList_)
    if (engine::AudioSource* se = ref.Get(); se && !se->IsPlaying()) return se;
  return nullptr;
}

void SoundManager::Clear(engine::AudioSource* source) {
  if (!source) return;
  source->Stop();
  source->SetClip(nullptr);
}

}  // namespace Vorn

// All of the game's sound: one music channel, 32 effect channels and a looping environment channel.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "framework/core/singleton_component.h"
#include "game/services/sound_type.h"

namespace Vorn {

/// Persistent singleton component (made by GameManager's initialisation). Clips load by address
/// ("Sound/BGM/" or "Sound/SE/" + name) and stay cached under their bare name for the whole run,
/// one entry per name for all three kinds. Music is muted while AdNetworkManager reports a
/// full-screen ad. A sound asked for by a name not cached yet starts when its load arrives; a
/// load that fails logs the loader's line and plays nothing (and is tried again next time).
/// Main thread only.
class SoundManager final : public KQ::SingletonComponent<SoundManager> {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.SoundManager";
  static constexpr int maxSourceCount = 32;

  std::string TypeName() const override { return std::string(FullTypeName); }

  /// Loops bgmName on the music channel at volume (also remembered as bgmOrgVolume). Nothing
  /// happens when the channel already holds that clip: it goes on, volume unchanged.
  void PlayBGM(const std::string& bgmName, float volume = 0.5f);
  /// Stops the music and clears its clip, so the same name plays again afterwards.
  void StopBGM();
  /// Music volume 0, or back to bgmOrgVolume.
  void SetBgmMute(bool isMute);
  void SetBGMPitch(float value);
  /// Plays an effect on the first effect channel that is not playing; with all 32 playing the
  /// request is dropped. Unless canDuplicated, first stops one playing instance of the name.
  void PlaySE(const std::string& seName, bool isLoop = false, float volume = 0.5f, float pitch = 1.0f,
              bool canDuplicated = false);
  /// Stops every effect channel and clears its clip.
  void StopSE();
  /// Stops the first playing effect channel (in channel order) holding a clip of that name.
  void StopSE(const std::string& seName);
  /// Loops soundName (from the effect folder) on the environment channel; nothing happens when
  /// it is already the environment channel's clip.
  void PlayEnvironmentalSound(const std::string& soundName, float volume = 0.5f);
  void StopEnvironmentalSound();

  // Read access for the sandbox, tests and debug views.
  engine::AudioSource* bgmSource() const { return bgmSource_.Get(); }
  engine::AudioSource* environmentalSoundSource() const { return environmentalSoundSource_.Get(); }
  const std::vector<engine::Ref<engine::AudioSource>>& seSourceList() const { return seSourceList_; }
  float bgmOrgVolume() const { return bgmOrgVolume_; }
  /// The cached clip of a name, or null.
  std::shared_ptr<const engine::AudioClip> CachedClip(const std::string& name) const;
  size_t CacheSize() const { return audioDictionary_.size(); }
  /// Effect channels playing now.
  int PlayingSECount() const;

 protected:
  void Awake() override;

 private:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  void Play(const ClipPtr& clip, SoundType soundType, bool isLoop = false, float vol = 1.0f, float pitch = 1.0f);
  engine::AudioSource* GetAudioSource(SoundType soundType);
  engine::AudioSource* GetNotPlayingSESource();
  /// The cached clip, or a load of address that caches it under name and then calls play.
  void WithClip(const std::string& name, const std::string& address, std::function<void(const ClipPtr&)> play);
  static void Clear(engine::AudioSource* source);

  engine::Ref<engine::AudioSource> bgmSource_;
  engine::Ref<engine::AudioSource> environmentalSoundSource_;
  std::vector<engine::Ref<engine::AudioSource>> seSourceList_;
  std::map<std::string, ClipPtr> audioDictionary_;
  float bgmOrgVolume_ = 0.5f;
  bool isBgmMuted_ = false;
};

}  // namespace Vorn

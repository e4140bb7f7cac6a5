// A component that plays one clip: loop, volume, pitch, play, stop and whether it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/detail/mixer.h"
#include "engine/core/component.h"

namespace engine {

/// Plays its clip on a mixer channel of the AudioDevice. Its playing state is a clock in frame
/// time: from the frame after Play, each frame advances it by the frame's delta times the pitch,
/// and a clip that does not loop stops when the clock reaches its length (a 0.5 s clip at pitch
/// 1 plays for 30 frames of 1/60 s, at pitch 2 for 15). The device, silent or not, follows that
/// state, so headless runs and tests see what a player would hear. A clip given by address loads
/// when the component awakes; a Play before it arrives starts it on arrival; a clip that fails to
/// load leaves the source silent (the loader logs the error). Disabling or destroying the source
/// stops it. Main thread only.
class AudioSource final : public Component {
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.0f;

  std::string TypeName() const override { return "AudioSource"; }
  ~AudioSource() override;

  /// The clip; null when none is set or its load has not arrived (or failed).
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  /// Sets the clip (null clears it); stops what was playing and forgets a pending load.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// Loads the clip at a content address ("Sound/SE/ClearSE") and sets it when it arrives.
  void SetClipAddress(const std::string& address);
  const std::string& ClipAddress() const { return clipAddress_; }
  /// True while an addressed clip is on its way.
  bool IsLoading() const { return loading_; }

  bool IsLooping() const { return loop_; }
  /// Takes effect at once, also while playing (a looping sound set to not loop ends at its end).
  void SetLoop(bool loop);
  /// 0..1 (clamped).
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback rate and pitch together, 1 = as recorded; clamped to kMinPitch..kMaxPitch. Changes
  /// apply to a playing sound at once.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// Plays when the component awakes (once the clip has arrived).
  bool PlaysOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  /// Starts the clip from its beginning (again, if playing). Without a clip nothing plays; with
  /// one still loading it starts when it arrives. A disabled source does not play.
  void Play();
  /// Stops at once; a pending play is dropped. The clip stays set.
  void Stop();
  /// Playing (frame-time state, see the class comment).
  bool IsPlaying() const { return playing_; }
  /// Seconds into the clip (0 when not playing).
  double GetTime() const { return playing_ ? time_ : 0.0; }
  /// True while a mixer channel carries the sound (false on a full mixer or a closed device).
  bool HasChannel() const { return voice_.IsValid(); }

  void ReadFields(FieldReader& reader) override;

  /// Runtime: advances every playing source by one frame. Registered as a frame hook.
  static void AdvanceAll(double dt);
  /// Number of sources playing now (tests, samples).
  static int PlayingCount();
  /// Engine reset: stops every source's sound and forgets the playing list.
  static void ResetAll();

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartPlaying();
  void StopPlaying();
  void Advance(double dt);
  void CancelLoad();

  std::shared_ptr<const AudioClip> clip_;
  std::string clipAddress_;
  AssetHandle<AudioClip> load_;
  bool loading_ = false;
  bool playPending_ = false;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playOnAwake_ = false;
  bool playing_ = false;
  double time_ = 0;
  int64_t startFrame_ = 0;
  int loadSerial_ = 0;
  detail::VoiceId voice_;
};

}  // namespace engine

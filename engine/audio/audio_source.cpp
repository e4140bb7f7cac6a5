// AudioSource: the frame-time play clock, the addressed clip load and the mixer channel it borrows.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct State {
  std::vector<AudioSource*> playing;
  bool warnedFull = false;  // since the mixer last had a free channel
};

State& S() {
  static State s;
  return s;
}

// Accumulated 1/60 steps land a hair off exact ends; a clip must not play one frame long.
constexpr double kEndTolerance = 1e-9;

}  // namespace

AudioSource::~AudioSource() {
  std::erase(S().playing, this);
  detail::MixerReleaseVoice(voice_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  CancelLoad();
  Stop();
  clip_ = std::move(clip);
  clipAddress_.clear();
}

void AudioSource::SetClipAddress(const std::string& address) {
  SetClip(nullptr);
  clipAddress_ = address;
  if (address.empty()) return;
  load_ = AudioClip::LoadAsync(address);
  loading_ = true;
  const int serial = ++loadSerial_;
  Ref<AudioSource> self = GetRef<AudioSource>();
  load_.OnCompleted([self, serial](const AssetHandle<AudioClip>& done) {
    AudioSource* s = self.Get();
    if (!s || s->loadSerial_ != serial) return;
    s->loading_ = false;
    s->clip_ = done.Result();
    // This callback handles the failure, so the one line about it is ours, not the loader's.
    if (!s->clip_)
      Log::Error("AudioSource on '" + s->GetGameObject().Name() + "': clip '" + done.Address() +
                 "' did not load: " + done.OperationException());
    s->load_.Release();  // the clip lives on in clip_
    const bool play = s->playPending_;
    s->playPending_ = false;
    if (play && s->clip_) s->Play();
  });
}

void AudioSource::CancelLoad() {
  if (!loading_) return;
  ++loadSerial_;
  loading_ = false;
  playPending_ = false;
  load_.Release();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  detail::MixerSetVoiceLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  detail::MixerSetVoiceVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  detail::MixerSetVoicePitch(voice_, pitch_);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + GetGameObject().Name() + "' is disabled and does not play");
    return;
  }
  if (loading_) {
    playPending_ = true;
    return;
  }
  if (!clip_) return;
  StartPlaying();
}

void AudioSource::Stop() {
  playPending_ = false;
  StopPlaying();
}

void AudioSource::StartPlaying() {
  time_ = 0;
  startFrame_ = Time::FrameCount();
  if (!playing_) S().playing.push_back(this);
  playing_ = true;
  if (!voice_.IsValid() && AudioDevice::Open()) {
    voice_ = detail::MixerAcquireVoice();
    if (!voice_.IsValid() && !S().warnedFull) {
      S().warnedFull = true;
      Log::Warning("Audio: all " + std::to_string(AudioDevice::kMixerChannels) +
                   " mixer channels are busy; further sounds keep their state but are not heard");
    }
  }
  detail::MixerStartVoice(voice_, clip_, 0.0, pitch_, loop_, volume_);
}

void AudioSource::StopPlaying() {
  if (playing_) std::erase(S().playing, this);
  playing_ = false;
  time_ = 0;
  // One warning per stretch of a full mixer: a channel coming free ends the stretch.
  if (voice_.IsValid()) S().warnedFull = false;
  detail::MixerReleaseVoice(voice_);
  voice_ = {};
}

void AudioSource::Advance(double dt) {
  // The frame a sound starts in is its first frame, whatever the phase it started in.
  if (startFrame_ == Time::FrameCount() || !clip_) return;
  time_ += dt * pitch_;
  const double length = clip_->Length();
  if (time_ + kEndTolerance < length) return;
  if (loop_ && length > 0)
    time_ = std::fmod(time_ + kEndTolerance, length);
  else
    StopPlaying();
}

void AudioSource::AdvanceAll(double dt) {
  // A copy: stopping removes from the list.
  auto playing = S().playing;
  for (AudioSource* s : playing)
    if (std::find(S().playing.begin(), S().playing.end(), s) != S().playing.end()) s->Advance(dt);
}

int AudioSource::PlayingCount() { return static_cast<int>(S().playing.size()); }

void AudioSource::ResetAll() {
  auto playing = std::move(S().playing);
  S().playing.clear();
  for (AudioSource* s : playing) {
    s->playing_ = false;
    detail::MixerReleaseVoice(s->voice_);
    s->voice_ = {};
  }
  S().warnedFull = false;
}

void AudioSource::Awake() {
  if (!clipAddress_.empty() && !clip_ && !loading_) SetClipAddress(std::string(clipAddress_));
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  CancelLoad();
  Stop();
}

void AudioSource::ReadFields(FieldReader& reader) {
  clipAddress_ = reader.String("clip", clipAddress_);
  loop_ = reader.Bool("loop", loop_);
  const float volume = reader.Float("volume", volume_);
  if (!(volume >= 0.0f && volume <= 1.0f))
    reader.Fail("volume", "must be between 0 and 1");
  else
    volume_ = volume;
  const float pitch = reader.Float("pitch", pitch_);
  if (!(pitch >= kMinPitch && pitch <= kMaxPitch))
    reader.Fail("pitch", "must be between " + std::to_string(kMinPitch).substr(0, 3) + " and " +
                             std::to_string(kMaxPitch).substr(0, 3) + " (1 = as recorded)");
  else
    pitch_ = pitch;
  playOnAwake_ = reader.Bool("playOnAwake", playOnAwake_);
}

}  // namespace engine

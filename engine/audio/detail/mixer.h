// The SDL_mixer back end: the device, its channels as voices, decoding files into clips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine::detail {

/// One mixer channel lent to a source. The generation tells a voice of an earlier device (closed
/// since) from a live one, so a stale id is ignored rather than reaching a new owner.
struct VoiceId {
  int index = -1;
  uint32_t generation = 0;
  bool IsValid() const { return index >= 0; }
};

/// Opens SDL audio and the mixer. driver: null for SDL's choice (SDL_AUDIODRIVER, else the
/// system's), or a driver name ("dummy", "disk") that overrides it. Main thread only.
bool MixerOpen(const char* driver, std::string* error);
void MixerClose();
bool MixerIsOpen();
const char* MixerDriver();

/// A free channel, or an invalid id when all are lent or the mixer is closed.
VoiceId MixerAcquireVoice();
/// Halts the channel and gives it back; stale ids are ignored.
void MixerReleaseVoice(VoiceId voice);
/// (Re)starts the voice on clip at startSeconds into it. The channel plays a silent carrier and
/// a channel effect writes the clip into it at the pitch's rate, so pitch changes the sound (and
/// can change while it plays) without decoding anything again.
void MixerStartVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, double startSeconds, double pitch, bool loop,
                     float volume);
/// Halts the voice's sound; the voice stays lent.
void MixerStopVoice(VoiceId voice);
void MixerSetVoicePitch(VoiceId voice, double pitch);
void MixerSetVoiceLoop(VoiceId voice, bool loop);
void MixerSetVoiceVolume(VoiceId voice, float volume);
/// Channels playing now.
int MixerPlayingCount();

/// Decodes a WAV or OGG file into a clip in the mixer's format; the mixer must be open.
std::shared_ptr<AudioClip> MixerDecodeFile(const std::string& path, std::string* error);
/// The same for a sound file's bytes (a bundle entry); name names the clip and the messages.
std::shared_ptr<AudioClip> MixerDecodeBytes(const std::uint8_t* data, std::size_t size, const std::string& name,
                                            std::string* error);

}  // namespace engine::detail

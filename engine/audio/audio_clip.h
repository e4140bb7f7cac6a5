// A decoded sound, loaded by content address from a WAV or OGG file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/addressed_content.h"

namespace engine {

/// The samples of one sound, 16-bit stereo at kSampleRate whatever the file held. Immutable once
/// made, so sources and the mixer's thread share it freely through shared_ptr.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  /// A clip from interleaved stereo samples at kSampleRate (generated sounds, tests). An odd
  /// count loses its last sample.
  AudioClip(std::string name, std::vector<int16_t> samples);

  /// Starts loading `<content>/addressables/<address>.wav` (or `.ogg`); completes on a later
  /// frame. A missing or undecodable file fails the load with one error line naming the path.
  /// Opens the audio device (silent unless speakers were asked for) if it is not open. Main
  /// thread only.
  static AssetHandle<AudioClip> LoadAsync(const std::string& address);

  /// The sound's name: its file name without folder and extension ("ClearSE").
  const std::string& Name() const { return name_; }
  /// Number of stereo frames.
  int64_t Frames() const { return static_cast<int64_t>(samples_.size() / kChannels); }
  /// Seconds the clip lasts at pitch 1.
  double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
  /// Interleaved left/right samples.
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
};

}  // namespace engine

// The sound output: a real device for the window, a silent one for headless runs and tests.
#pragma once

#include <string>

namespace engine {

enum class AudioOutput {
  Silent,    ///< the mixer runs on SDL's dummy driver: same channels, nothing reaches a speaker
  Speakers,  ///< the system's device (falls back to Silent, with a warning, when there is none)
};

/// Process-wide audio device over SDL_mixer. It opens on first use (a clip load or a play), so a
/// run that plays nothing never opens it. Whatever the output, a source's playing state follows
/// its clip's length in frame time; the device only makes it audible. Main thread only.
class AudioDevice {
 public:
  /// Mixer channels allocated: enough for every source of a busy scene (the sound manager alone
  /// keeps 34). Sources beyond this keep their playing state but are not heard.
  static constexpr int kMixerChannels = 64;

  /// The output the next open uses (Silent until the program asks for speakers). Changing it
  /// closes an open device of the other kind; sources that were playing go on unheard.
  static void SetOutput(AudioOutput output);
  static AudioOutput Output();

  /// Opens the device unless open. False, with an error logged once per failure, when not even
  /// the silent device can run; clips cannot decode then.
  static bool Open();
  static bool IsOpen();
  /// True unless an open device reaches speakers.
  static bool IsSilent();
  /// SDL's name of the driver in use ("" when closed).
  static std::string DriverName();
  /// Stops every channel and closes the device; the next use opens it again.
  static void Close();
  /// Mixer channels playing now (0 when closed).
  static int PlayingChannelCount();
};

}  // namespace engine

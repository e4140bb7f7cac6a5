// The iOS system-sound call the game's vibration uses on that platform.
#pragma once

namespace Vorn {

/// Plays iOS system sound `n` on iOS; on every other platform (this one) it does nothing.
class UniIosAudioService {
 public:
  UniIosAudioService() = delete;
  static void PlaySystemSound(int n) { (void)n; }
};

}  // namespace Vorn

// The sound effects the stage asks for, and the port through which it plays them.
#pragma once

#include <cstdint>

namespace Vorn {

/// Clear: the character reached its partner.
enum class StageSoundEffect : int32_t { Clear = 0 };

/// The stage's port to the sound manager (game/services), which fills it when its file is linked;
/// without one, or while no sound manager is live, a request is dropped. Main thread only.
class StageSound {
 public:
  using Player = void (*)(StageSoundEffect effect, bool isLoop, float volume, float pitch, bool canDuplicated);

  /// Installed once, by the sound manager.
  static void SetPlayer(Player player);
  /// Plays one effect with the sound manager's PlaySE rules.
  static void PlaySE(StageSoundEffect effect, bool isLoop, float volume, float pitch, bool canDuplicated);
};

}  // namespace Vorn

// StageSound: one function pointer, set before main by the sound manager.
#include "game/stage/stage_sound.h"

namespace Vorn {
namespace {

// Constant-initialised, so a player that installs itself during static initialisation finds it.
constinit StageSound::Player gPlayer = nullptr;

}  // namespace

void StageSound::SetPlayer(Player player) { gPlayer = player; }

void StageSound::PlaySE(StageSoundEffect effect, bool isLoop, float volume, float pitch, bool canDuplicated) {
  if (gPlayer) gPlayer(effect, isLoop, volume, pitch, canDuplicated);
}

}  // namespace Vorn

// SoundEffect names.
#include "game/services/sound_effect.h"

namespace Vorn {

std::string_view ToString(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::ClearSE:
      return "ClearSE";
  }
  return "";
}

}  // namespace Vorn

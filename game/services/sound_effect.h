// The effects the game's code names; a member's name is the sound's name.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

enum class SoundEffect : int32_t { ClearSE = 1 };

/// The sound name of a member ("ClearSE", played from "Sound/SE/ClearSE"); "" for no member.
std::string_view ToString(SoundEffect effect);

}  // namespace Vorn

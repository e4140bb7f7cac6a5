// Which screen of the stage flow is up.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/enum_text.h"

namespace Vorn {

/// Screen of the stage flow (32-bit values as given).
enum class GameState : int32_t { Title = 0, InGame = 1, Success = 2, Failure = 3 };

inline constexpr auto kGameStateText = engine::MakeEnumText<GameState>({
    {GameState::Title, "Title"},
    {GameState::InGame, "InGame"},
    {GameState::Success, "Success"},
    {GameState::Failure, "Failure"},
});

/// The member's name ("InGame"); "" for a value that is no member.
constexpr std::string_view ToString(GameState state) { return kGameStateText.Text(state); }

}  // namespace Vorn

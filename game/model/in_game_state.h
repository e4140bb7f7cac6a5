// Step of the rope-laying interaction while a stage is being played.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/enum_text.h"

namespace Vorn {

/// Rope-laying step, meaningful while the game state is InGame (32-bit values as given).
enum class InGameState : int32_t { WaitToAttachRope = 0, AttachingRope = 1, CoolTime = 2, PlayerStarted = 3 };

inline constexpr auto kInGameStateText = engine::MakeEnumText<InGameState>({
    {InGameState::WaitToAttachRope, "WaitToAttachRope"},
    {InGameState::AttachingRope, "AttachingRope"},
    {InGameState::CoolTime, "CoolTime"},
    {InGameState::PlayerStarted, "PlayerStarted"},
});

/// The member's name ("CoolTime"); "" for a value that is no member.
constexpr std::string_view ToString(InGameState state) { return kInGameStateText.Text(state); }

}  // namespace Vorn

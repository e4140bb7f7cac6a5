// Step of the rope-laying interaction while a stage is being played.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

/// Rope-laying step, meaningful while the game state is InGame (32-bit values as given).
enum class InGameState : int32_t { WaitToAttachRope = 0, AttachingRope = 1, CoolTime = 2, PlayerStarted = 3 };

/// The member's name ("CoolTime"); "" for a value that is no member.
constexpr std::string_view ToString(InGameState state) {
  switch (state) {
    case InGameState::WaitToAttachRope:
      return "WaitToAttachRope";
    case InGameState::AttachingRope:
      return "AttachingRope";
    case InGameState::CoolTime:
      return "CoolTime";
    case InGameState::PlayerStarted:
      return "PlayerStarted";
  }
  return "";
}

}  // namespace Vorn

// Which screen of the stage flow is up.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

/// Screen of the stage flow (32-bit values as given).
enum class GameState : int32_t { Title = 0, InGame = 1, Success = 2, Failure = 3 };

/// The member's name ("InGame"); "" for a value that is no member.
constexpr std::string_view ToString(GameState state) {
  switch (state) {
    case GameState::Title:
      return "Title";
    case GameState::InGame:
      return "InGame";
    case GameState::Success:
      return "Success";
    case GameState::Failure:
      return "Failure";
  }
  return "";
}

}  // namespace Vorn

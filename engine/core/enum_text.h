// One enum's members and their texts written once, read both ways: the one enum ⇄ text helper.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

/// A table of (member, text) pairs. Make one with MakeEnumText beside the enum:
///   inline constexpr auto kGameStateText = engine::MakeEnumText<GameState>({
///       {GameState::Title, "Title"}, {GameState::InGame, "InGame"}});
///   kGameStateText.Text(GameState::Title)  // "Title"
///   kGameStateText.Parse("InGame")         // GameState::InGame
/// Pure and constexpr; any thread.
template <class E, size_t N>
struct EnumText {
  std::array<std::pair<E, std::string_view>, N> entries;

  /// The member's text; `unknown` for a value that is no member of the table.
  constexpr std::string_view Text(E value, std::string_view unknown = {}) const {
    for (const auto& [member, text] : entries)
      if (member == value) return text;
    return unknown;
  }
  /// The member whose text is exactly `text`; nullopt when none is.
  constexpr std::optional<E> Parse(std::string_view text) const {
    for (const auto& [member, name] : entries)
      if (name == text) return member;
    return std::nullopt;
  }
};

/// An EnumText from a braced list of pairs (the count is deduced).
template <class E, size_t N>
constexpr EnumText<E, N> MakeEnumText(const std::pair<E, std::string_view> (&entries)[N]) {
  EnumText<E, N> table{};
  for (size_t i = 0; i < N; ++i) table.entries[i] = entries[i];
  return table;
}

}  // namespace engine

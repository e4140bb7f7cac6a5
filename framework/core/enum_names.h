// Enum <-> member-name text through one table per enum, for the places that show, log or read
// an enumeration by its member names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/enum_text.h"

namespace KQ {

/// Specialise for an enumeration E with the engine's one enum ⇄ text table,
/// `static constexpr auto kNames = engine::MakeEnumText<E>({{E::A, "A"}, ...});`,
/// listing each member once, in declaration order; these functions then find it by the type.
template <class E>
struct EnumNames;

/// True when EnumNames<E> has been specialised.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::kNames.entries;
};

/// The member name of `value`; a value without a member reads as its decimal number. Any thread.
template <NamedEnum E>
std::string EnumName(E value) {
  const std::string_view name = EnumNames<E>::kNames.Text(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

/// The member named exactly `name`, or nullopt. Any thread.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  return EnumNames<E>::kNames.Parse(name);
}

/// True when `value` is one of the listed members. Any thread.
template <NamedEnum E>
bool IsEnumMember(E value) {
  for (const auto& entry : EnumNames<E>::kNames.entries)
    if (entry.first == value) return true;
  return false;
}

}  // namespace KQ

// Enum <-> member-name text through one table per enum, for the places that show, log or read
// an enumeration by its member names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace KQ {

/// Specialise for an enumeration E with
/// `static constexpr std::pair<E, std::string_view> kNames[] = {{E::A, "A"}, ...};`
/// listing each member once, in declaration order.
template <class E>
struct EnumNames;

/// True when EnumNames<E> has been specialised.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::kNames;
};

/// The member name of `value`; a value without a member reads as its decimal number. Any thread.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& [member, name] : EnumNames<E>::kNames)
    if (member == value) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

/// The member named exactly `name`, or nullopt. Any thread.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [member, text] : EnumNames<E>::kNames)
    if (text == name) return member;
  return std::nullopt;
}

/// True when `value` is one of the listed members. Any thread.
template <NamedEnum E>
bool IsEnumMember(E value) {
  for (const auto& entry : EnumNames<E>::kNames)
    if (entry.first == value) return true;
  return false;
}

}  // namespace KQ

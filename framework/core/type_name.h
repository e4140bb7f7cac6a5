// Full type names with namespaces ("Vorn.SoundManager"), for the places that show or store one.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace KQ {

/// A type that spells out its own full name: `static constexpr std::string_view FullTypeName`.
template <class T>
concept DeclaresFullTypeName = requires {
  { T::FullTypeName } -> std::convertible_to<std::string_view>;
};

namespace detail {

template <class T>
constexpr std::string_view PrettyName() {
  return __PRETTY_FUNCTION__;
}

/// The "T = ..." part of a GCC or Clang PrettyName<T>() text, with "::" written as ".".
std::string TypeNameFromPretty(std::string_view pretty);

}  // namespace detail

/// T's full name, namespaces joined by "." ("Vorn.MainGameModel"): T::FullTypeName when T
/// declares one (do so wherever the name is stored), else the compiler's spelling of T.
template <class T>
const std::string& FullTypeName() {
  static const std::string name = [] {
    if constexpr (DeclaresFullTypeName<T>) {
      return std::string(T::FullTypeName);
    } else {
      return detail::TypeNameFromPretty(detail::PrettyName<T>());
    }
  }();
  return name;
}

}  // namespace KQ

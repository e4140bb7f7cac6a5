// How the debug logs turn a logged object into text, and the "{0}" composite format they use.
#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/errors.h"

namespace KQ {

/// The full text of an exception: its dynamic type name, ": " and what().
std::string ExceptionText(const std::exception& error);
/// Shortest text that reads back as the same number.
std::string NumberText(double value);

/// The text of a logged object: strings as they are, "True"/"False", numbers in decimal, an
/// exception's full text, anything else through operator<<. A null C string is a caller error
/// (engine::ArgumentNullError). Any thread.
template <class T>
std::string LogText(const T& log) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    throw engine::ArgumentNullError("log");
  } else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<V, const char*>) {
    if (log == nullptr) throw engine::ArgumentNullError("log");
    return std::string(log);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(log));
  } else if constexpr (std::is_same_v<V, bool>) {
    return log ? "True" : "False";
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, log);
  } else if constexpr (std::is_integral_v<V>) {
    return std::to_string(log);
  } else if constexpr (std::is_floating_point_v<V>) {
    return NumberText(static_cast<double>(log));
  } else if constexpr (std::is_base_of_v<std::exception, V>) {
    return ExceptionText(log);
  } else if constexpr (std::is_enum_v<V>) {
    return std::to_string(static_cast<std::underlying_type_t<V>>(log));
  } else {
    std::ostringstream out;
    out << log;
    return out.str();
  }
}

/// Replaces "{N}" (also "{N,width}" and "{N:format}", whose extras are ignored) with args[N];
/// "{{" and "}}" stand for braces. A placeholder without a matching argument stays as written,
/// so a bad format never fails the caller. Any thread.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

/// FormatComposite over the texts of any logged objects.
template <class... Args>
std::string FormatLog(std::string_view format, const Args&... args) {
  return FormatComposite(format, std::vector<std::string>{LogText(args)...});
}

}  // namespace KQ

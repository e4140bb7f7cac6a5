// How the debug menu's number fields read and write their text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vorn::detail {

/// A whole 32-bit number: optional spaces around, an optional sign, digits. Nullopt for anything
/// else, an empty text and numbers out of range included. Any thread.
std::optional<int> ParseInt(std::string_view text);
/// A finite number with '.' as the decimal point (optional spaces and sign, an exponent
/// allowed). Nullopt for anything else, NaN and infinities included. Any thread.
std::optional<float> ParseFloat(std::string_view text);
/// The value with four decimals, "2.5000". Any thread.
std::string FormatFixed4(float value);

}  // namespace Vorn::detail

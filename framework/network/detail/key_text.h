// The AES key text of a shared key: its first 32 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace KQ::Network::detail {

/// Characters of a shared key that make the AES key.
inline constexpr size_t kKeyCharacters = 32;

/// The first `characters` characters of `key` (counted in UTF-16 units, as the key's other
/// users count them); nullopt when the key has fewer or is not UTF-8. Any thread.
std::optional<std::string> KeyText(std::string_view key, size_t characters = kKeyCharacters);

}  // namespace KQ::Network::detail

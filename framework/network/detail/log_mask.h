// Log text of the client with its secrets masked: the wire keeps every value, the logs never do.
#pragma once

#include <string>
#include <string_view>

namespace KQ::Network::detail {

/// What a masked value reads as.
inline constexpr std::string_view kMasked = "***";

/// `json` with the values of "uid", "pwd", "sessionid" and "shared_key" (at any depth) replaced
/// by kMasked; text that is no JSON becomes "[unreadable request]" (it might hold anything). Any thread.
std::string MaskJsonSecrets(std::string_view json);
/// `value`, or kMasked for the secret headers "sid" and "hash". Any thread.
std::string MaskHeaderValue(std::string_view name, std::string_view value);

}  // namespace KQ::Network::detail

// Percent-encoding of text for a URL's query.
#pragma once

#include <string>
#include <string_view>

namespace KQ {

/// Encodes every byte of the UTF-8 `text` except A-Z, a-z, 0-9, '-', '_', '.' and '~' as %XX
/// (upper-case hex); a space becomes "%20". Pure; any thread.
std::string EscapeUrl(std::string_view text);

}  // namespace KQ

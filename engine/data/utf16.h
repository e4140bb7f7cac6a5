// UTF-8 <-> UTF-16 for the few rules that count UTF-16 code units or need ICU's string functions.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-16 of UTF-8 text. Each maximal invalid subsequence (a stray continuation byte, a sequence
/// cut short, an overlong form, an encoded surrogate) becomes one U+FFFD, as ICU and the Unicode
/// standard's recommended practice do. Any thread. Throws ArgumentError past 2^31-1 bytes.
std::u16string Utf8ToUtf16(std::string_view utf8);
/// UTF-8 of UTF-16 text; each lone surrogate becomes U+FFFD. Any thread.
/// Throws ArgumentError past (2^31-1)/3 code units (ICU counts output bytes in an int32).
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine

// Checks and conversions for text a user typed (names, messages): pictographs, characters
// outside the basic multilingual plane, markup tags, Base64, identifiers to upper camel case.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace KQ {

/// Static helpers over UTF-8 text. The checks look at UTF-16 code units, as the rules below are
/// written in them: the text is converted first, each ill-formed UTF-8 sequence becoming one
/// U+FFFD, so two bad bytes in a row make CheckPattern true (the first stored pattern is two
/// U+FFFD). Thread-safe; the compiled expressions are built on first use.
class InputStringUtility {
 public:
  /// The symbol patterns as stored (UTF-8 here): U+FFFD "[" U+FFFD "-" U+FFFD "]" three times,
  /// U+D7C9 "[" U+FFFD "-" U+FFFD "]", and "[" U+2600 "-" U+27BF "]".
  static const std::array<std::string, 5> pattern;

  /// True when the alternation of the five patterns matches anywhere in str: two U+FFFD in a
  /// row, U+D7C9 then U+FFFD, or one character from U+2600 to U+27BF.
  static bool CheckPattern(std::string_view str);
  /// str without the characters U+2600 to U+27BF and without every character outside the basic
  /// multilingual plane (its surrogates); ill-formed UTF-8 comes back as U+FFFD.
  static std::string RemovePattern(std::string_view str);
  /// True when str holds a UTF-16 surrogate code unit, i.e. a character beyond U+FFFF.
  static bool CheckSurrogate(std::string_view str);
  /// Standard Base64 of the bytes of text as given (ill-formed UTF-8 is not repaired); "" for "".
  static std::string EncodeString(std::string_view text);
  /// True when "<.*?>" matches: a "<" followed later on the same line by a ">". Only "\n" ends a
  /// line; "\r" and the Unicode line separators do not.
  static bool CheckTag(std::string_view text);
  /// Upper camel case: "_" and "/" become word breaks, each ASCII a-z that starts a word (a
  /// regular-expression word boundary) is upper-cased without regard to any locale, spaces go.
  /// "user_login/entry" -> "UserLoginEntry", "a1b" -> "A1b".
  static std::string ToPascal(std::string_view text);
};

}  // namespace KQ

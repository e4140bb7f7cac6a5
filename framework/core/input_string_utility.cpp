// InputStringUtility: ICU regular expressions over UTF-16, as the rules are about code units.
#include "framework/core/input_string_utility.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>

#include "engine/data/utf16.h"
#include "framework/crypto/base64.h"

namespace KQ {
namespace {

#define KQ_FFFD "\xEF\xBF\xBD"
// U+D7C9 is a Hangul syllable filler, a character of its own, not a surrogate.
#define KQ_D7C9 "\xED\x9F\x89"

icu::UnicodeString ToUtf16(std::string_view text) {
  // Each ill-formed sequence becomes one U+FFFD.
  const std::u16string units = engine::Utf8ToUtf16(text);
  return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

std::string ToUtf8(const icu::UnicodeString& text) {
  return engine::Utf16ToUtf8(std::u16string_view(text.getBuffer(), static_cast<size_t>(text.length())));
}

// A compiled pattern, shared read-only; each use takes a matcher of its own.
class CompiledPattern {
 public:
  CompiledPattern(const icu::UnicodeString& source, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    pattern_.reset(icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad built-in pattern: ") + u_errorName(status));
  }
  bool Find(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(text, status));
    return U_SUCCESS(status) && matcher->find(0, status) && U_SUCCESS(status);
  }
  icu::RegexMatcher* Matcher(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher* matcher = pattern_->matcher(text, status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("regex matcher: ") + u_errorName(status));
    return matcher;
  }

 private:
  std::unique_ptr<icu::RegexPattern> pattern_;
};

const CompiledPattern& SymbolRegex() {
  static const CompiledPattern compiled = [] {
    std::string joined;
    for (const std::string& p : InputStringUtility::pattern) joined += (joined.empty() ? "" : "|") + p;
    return CompiledPattern(ToUtf16(joined), 0);
  }();
  return compiled;
}

bool HasSurrogate(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    if (U16_IS_SURROGATE(text.charAt(i))) return true;
  }
  return false;
}

}  // namespace

const std::array<std::string, 5> InputStringUtility::pattern = {
    KQ_FFFD "[" KQ_FFFD "-" KQ_FFFD "]", KQ_FFFD "[" KQ_FFFD "-" KQ_FFFD "]",
    KQ_FFFD "[" KQ_FFFD "-" KQ_FFFD "]", KQ_D7C9 "[" KQ_FFFD "-" KQ_FFFD "]",
    "[\xE2\x98\x80-\xE2\x9E\xBF]",  // U+2600 .. U+27BF
};

bool InputStringUtility::CheckPattern(std::string_view str) { return SymbolRegex().Find(ToUtf16(str)); }

std::string InputStringUtility::RemovePattern(std::string_view str) {
  const icu::UnicodeString text = ToUtf16(str);
  icu::UnicodeString kept;
  // Unit by unit: a surrogate alone is dropped, and so is its partner, so the whole
  // supplementary character goes.
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.charAt(i);
    const icu::UnicodeString one(unit);
    if (U16_IS_SURROGATE(unit) || SymbolRegex().Find(one)) continue;
    kept.append(unit);
  }
  return ToUtf8(kept);
}

bool InputStringUtility::CheckSurrogate(std::string_view str) { return HasSurrogate(ToUtf16(str)); }

std::string InputStringUtility::EncodeString(std::string_view text) {
  return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool InputStringUtility::CheckTag(std::string_view text) {
  // UNIX_LINES: "." stops at "\n" only, as the pattern means "on the same line".
  static const CompiledPattern tag(icu::UnicodeString(u"<.*?>"), UREGEX_UNIX_LINES);
  return tag.Find(ToUtf16(text));
}

std::string InputStringUtility::ToPascal(std::string_view text) {
  icu::UnicodeString spaced = ToUtf16(text);
  spaced.findAndReplace(u"_", u" ").findAndReplace(u"/", u" ");
  static const CompiledPattern wordStart(icu::UnicodeString(u"\\b[a-z]"), 0);
  std::unique_ptr<icu::RegexMatcher> matcher(wordStart.Matcher(spaced));
  icu::UnicodeString upper = spaced;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    const int32_t at = matcher->start(status);
    // Only a-z matches: the invariant mapping, so no locale can make i a dotted İ.
    upper.setCharAt(at, static_cast<char16_t>(upper.charAt(at) - u'a' + u'A'));
  }
  upper.findAndReplace(u" ", u"");
  return ToUtf8(upper);
}

}  // namespace KQ

// UTF conversions through ICU's substituting converters.
#include "engine/data/utf16.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <limits>

#include "engine/core/errors.h"

namespace engine {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

void CheckLength(std::size_t size, const char* param) {
  // ICU counts in int32_t.
  if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw ArgumentError("text too long to convert", param);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  CheckLength(utf8.size(), "utf8");
  // Never more UTF-16 units than UTF-8 bytes (a replacement stands for at least one byte).
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), kReplacement, nullptr, &status);
  if (U_FAILURE(status)) throw EngineError(std::string("UTF-8 to UTF-16 failed: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // At most three bytes per unit: a pair of units makes four bytes, a lone surrogate three.
  if (utf16.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 3))
    throw ArgumentError("text too long to convert", "utf16");
  const std::size_t capacity = utf16.size() * 3;
  std::string out(capacity, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                     static_cast<int32_t>(utf16.size()), kReplacement, nullptr, &status);
  if (U_FAILURE(status)) throw EngineError(std::string("UTF-16 to UTF-8 failed: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace engine

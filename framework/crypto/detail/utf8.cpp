// Turning decrypted bytes into text the way a UTF-8 decoder does, so garbage never leaves as
// ill-formed UTF-8.
#include "framework/crypto/detail/utf8.h"

namespace KQ::detail {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Well-formed sequences per Unicode table 3-7: the lead byte fixes the length and the allowed
// range of the second byte (which excludes overlongs, surrogates and code points past U+10FFFF).
struct Lead {
  size_t length;  // 0 for a byte that can never start a sequence
  uint8_t secondMin;
  uint8_t secondMax;
};

Lead Classify(uint8_t b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const Lead lead = Classify(bytes[i]);
    if (lead.length == 0) {
      text += kReplacement;
      ++i;
      continue;
    }
    // Accept as many bytes as stay on a well-formed path; stopping short replaces only that prefix
    // and decoding resumes at the byte that broke it.
    size_t accepted = 1;
    while (accepted < lead.length && i + accepted < bytes.size()) {
      const uint8_t b = bytes[i + accepted];
      const bool fits = accepted == 1 ? (b >= lead.secondMin && b <= lead.secondMax) : IsContinuation(b);
      if (!fits) break;
      ++accepted;
    }
    if (accepted == lead.length) {
      text.append(reinterpret_cast<const char*>(bytes.data() + i), accepted);
    } else {
      text += kReplacement;
    }
    i += accepted;
  }
  return text;
}

}  // namespace KQ::detail

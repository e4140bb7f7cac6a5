// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) for the string overloads.
#include "framework/crypto/base64.h"

#include <array>

#include "framework/crypto/crypto_errors.h"

namespace KQ {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotBase64 = -1;

constexpr std::array<int8_t, 256> MakeValues() {
  std::array<int8_t, 256> values{};
  values.fill(kNotBase64);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}

constexpr std::array<int8_t, 256> kValues = MakeValues();

[[noreturn]] void Reject(const char* why) { throw CryptoFormatError(std::string("not valid Base64: ") + why); }

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += kAlphabet[(v >> 6) & 63];
    text += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) Reject("length is not a multiple of four");
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool lastQuad = i + 4 == text.size();
    // "=" may only end the text, as "xx==" or "xxx=".
    size_t padding = 0;
    if (lastQuad && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;

    uint32_t v = 0;
    for (size_t k = 0; k < 4 - padding; ++k) {
      const int8_t d = kValues[static_cast<unsigned char>(text[i + k])];
      if (d == kNotBase64) Reject(text[i + k] == '=' ? "misplaced '='" : "character outside the alphabet");
      v |= uint32_t(d) << (18 - 6 * k);
    }
    bytes.push_back(static_cast<uint8_t>(v >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(v >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(v));
  }
  return bytes;
}

}  // namespace KQ

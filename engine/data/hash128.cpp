// The 128-bit fingerprint: MD5 through OpenSSL's EVP interface, hex text in and out.
#include "engine/data/hash128.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "engine/core/errors.h"

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Hash128 Hash128::OfBytes(ByteView bytes) {
  std::array<std::uint8_t, 16> digest{};
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) || length != digest.size())
    throw EngineError("MD5 is not available in the crypto library");
  return FromBytes(digest);
}

Hash128 Hash128::OfText(std::string_view text) { return OfBytes(AsBytes(text)); }

Result<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32)
    return Error{"a 128-bit hash is 32 hex digits, not " + std::to_string(text.size()) + " characters"};
  Hash128 h;
  for (std::size_t i = 0; i < 16; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return Error{"a 128-bit hash is 32 hex digits; it holds something else"};
    h.bytes_[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return h;
}

Hash128 Hash128::FromBytes(const std::array<std::uint8_t, 16>& bytes) {
  Hash128 h;
  h.bytes_ = bytes;
  return h;
}

std::string Hash128::ToString() const { return ToLowerHex(bytes_); }

bool Hash128::IsZero() const {
  return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace engine

std::size_t std::hash<engine::Hash128>::operator()(const engine::Hash128& h) const noexcept {
  // The digest is already uniform; folding its halves keeps values made by FromBytes spread too.
  const auto bytes = h.Bytes();
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, bytes.data(), 8);
  std::memcpy(&b, bytes.data() + 8, 8);
  return static_cast<std::size_t>(a ^ (b * 0x9e3779b97f4a7c15ull));
}

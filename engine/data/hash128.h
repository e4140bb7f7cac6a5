// A 128-bit content fingerprint and its 32-digit hex text form (cache keys, bundle manifests).
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine {

/// 16 bytes naming content. OfBytes/OfText use MD5: a fingerprint that tells versions of a file
/// apart, not a security check (MD5 collisions can be made on purpose; sign what must be trusted).
/// A plain value: copy freely, any thread. Order is byte order, the same as the text's order.
class Hash128 {
 public:
  /// All zero bytes (IsZero), "00000000000000000000000000000000".
  Hash128() = default;

  static Hash128 OfBytes(ByteView bytes);
  /// The hash of text's UTF-8 bytes.
  static Hash128 OfText(std::string_view text);
  /// Exactly 32 hex digits, either case; no prefix, sign, space or anything else.
  static Result<Hash128> Parse(std::string_view text);
  static Hash128 FromBytes(const std::array<std::uint8_t, 16>& bytes);

  /// 32 lowercase hex digits; Parse(ToString()) gives this value back.
  std::string ToString() const;
  bool IsZero() const;
  std::array<std::uint8_t, 16> Bytes() const { return bytes_; }

  friend bool operator==(const Hash128&, const Hash128&) = default;
  friend std::strong_ordering operator<=>(const Hash128&, const Hash128&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Hash128> {
  std::size_t operator()(const engine::Hash128& h) const noexcept;
};

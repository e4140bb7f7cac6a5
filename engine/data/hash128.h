// A 128-bit content fingerprint (MD5 digest: not a security check).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine {

class Hash128 {
 public:
  Hash128() = default;
  static Hash128 OfBytes(ByteView bytes);
  static Hash128 OfText(std::string_view text);
  /// Exactly 32 hex digits, either case.
  static Result<Hash128> Parse(std::string_view text);
  std::string ToString() const;
  bool IsZero() const;
  std::array<std::uint8_t, 16> Bytes() const { return bytes_; }
  static Hash128 FromBytes(const std::array<std::uint8_t, 16>& bytes);
  bool operator==(const Hash128&) const = default;
  auto operator<=>(const Hash128&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Hash128> {
  std::size_t operator()(const engine::Hash128& h) const noexcept {
    auto b = h.Bytes();
    std::size_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
  }
};

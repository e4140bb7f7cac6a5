// Byte buffers and views shared by the data helpers (gzip, HMAC, hashes) and their callers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An owned run of bytes.
using Bytes = std::vector<std::uint8_t>;
/// A borrowed run of bytes; valid only while its owner is.
using ByteView = std::span<const std::uint8_t>;

/// The bytes of a string, without copying (valid while `text` is). Any thread.
ByteView AsBytes(std::string_view text);
/// Two lowercase hex digits per byte, "" for no bytes. Any thread.
std::string ToLowerHex(ByteView bytes);

}  // namespace engine

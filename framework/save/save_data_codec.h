// The stored-value format of the save store, shared with every other client of it:
// Base64( IV(16) ‖ AES-128-CBC( UTF-8 JSON, last block zero-filled ) ).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace KQ {

/// Pure functions of the format; no store, no configuration, no logging. Any thread.
class SaveDataCodec {
 public:
  SaveDataCodec() = delete;

  /// Bytes of the IV that leads every stored value (one AES block).
  static constexpr size_t BlockByteSize = 16;

  /// The key text: the first 16 characters of `hashKey`, counted in UTF-16 units as the format
  /// does. Throws SaveKeyError when it has fewer, is not UTF-8, or its bytes are no AES key length.
  static std::string KeyText(std::string_view hashKey);

  /// The stored value of `json` (UTF-8) under `keyText` (from KeyText) with a 16-byte `iv`.
  static std::string Encode(std::string_view json, const std::string& keyText, std::span<const uint8_t> iv);

  /// The JSON text of a stored value, without the U+0000 filling after it. Throws SaveDataError
  /// for a value that is not Base64, shorter than the IV or not whole cipher blocks.
  static std::string Decode(std::string_view stored, const std::string& keyText);

  /// The preferences key of a record type: standard Base64 of its UTF-8 full type name.
  static std::string SlotKey(std::string_view fullTypeName);
};

}  // namespace KQ

// SaveDataCodec over the framework's encryption helper (Rijndael with a 128-bit block is AES).
#include "framework/save/save_data_codec.h"

#include <vector>

#include "framework/crypto/base64.h"
#include "framework/crypto/crypto_errors.h"
#include "framework/crypto/encrypter.h"
#include "framework/save/save_data_error.h"

namespace KQ {
namespace {

constexpr int32_t kBlockBits = 128;
constexpr size_t kKeyCharacters = 16;

// Length of the UTF-8 sequence at s[i] and its code point; 0 when ill-formed.
size_t NextCodePoint(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t lead = b(0);
  size_t len = 0;
  uint32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0)
    len = 2, cp = lead & 0x1F, min = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    len = 3, cp = lead & 0x0F, min = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    len = 4, cp = lead & 0x07, min = 0x10000;
  else
    return 0;
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string SaveDataCodec::KeyText(std::string_view hashKey) {
  std::string key;
  size_t units = 0;
  for (size_t i = 0; i < hashKey.size() && units < kKeyCharacters;) {
    uint32_t cp = 0;
    const size_t len = NextCodePoint(hashKey, i, cp);
    if (len == 0) throw SaveKeyError("EncryptHashKey is not valid UTF-8");
    if (cp >= 0x10000 && units + 2 > kKeyCharacters) {
      // The 16-unit cut halves a surrogate pair; other clients encode the lone half as U+FFFD.
      key += "\xEF\xBF\xBD";
      units = kKeyCharacters;
      break;
    }
    key.append(hashKey.substr(i, len));
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  if (units < kKeyCharacters) throw SaveKeyError("EncryptHashKey has fewer than 16 characters");
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw SaveKeyError("the first 16 characters of EncryptHashKey make " + std::to_string(key.size()) +
                       " bytes, not an AES key length (16, 24 or 32)");
  return key;
}

std::string SaveDataCodec::Encode(std::string_view json, const std::string& keyText, std::span<const uint8_t> iv) {
  if (iv.size() != BlockByteSize) throw SaveDataError("the IV must be 16 bytes");
  const std::vector<uint8_t> plain(json.begin(), json.end());
  const std::vector<uint8_t> cipher =
      Encrypter::Encrypt(plain, keyText, std::vector<uint8_t>(iv.begin(), iv.end()), kBlockBits);
  std::vector<uint8_t> value(iv.begin(), iv.end());
  value.insert(value.end(), cipher.begin(), cipher.end());
  return Base64Encode(value);
}

std::string SaveDataCodec::Decode(std::string_view stored, const std::string& keyText) {
  std::vector<uint8_t> bytes;
  try {
    bytes = Base64Decode(stored);
  } catch (const CryptoFormatError& e) {
    throw SaveDataError(e.what());
  }
  if (bytes.size() < BlockByteSize)
    throw SaveDataError("the stored value holds " + std::to_string(bytes.size()) + " bytes, fewer than its 16-byte IV");
  const size_t cipherBytes = bytes.size() - BlockByteSize;
  if (cipherBytes % BlockByteSize != 0)
    throw SaveDataError("the cipher text is " + std::to_string(cipherBytes) + " bytes, not whole 16-byte blocks");
  const std::vector<uint8_t> iv(bytes.begin(), bytes.begin() + BlockByteSize);
  const std::vector<uint8_t> cipher(bytes.begin() + BlockByteSize, bytes.end());
  const std::vector<uint8_t> plain = Encrypter::Decrypt(cipher, keyText, iv, kBlockBits);
  size_t end = plain.size();
  while (end > 0 && plain[end - 1] == 0) --end;
  return std::string(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string SaveDataCodec::SlotKey(std::string_view fullTypeName) {
  return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(fullTypeName.data()), fullTypeName.size()));
}

}  // namespace KQ

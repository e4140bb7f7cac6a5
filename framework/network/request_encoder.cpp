// The client's body converters: AES-256-CBC behind a fresh IV, then Base64; gzip.
#include "framework/network/request_encoder.h"

#include "engine/data/gzip.h"
#include "framework/crypto/base64.h"
#include "framework/crypto/encrypter.h"
#include "framework/network/detail/key_text.h"
#include "framework/network/network_exception.h"

namespace KQ::Network {

// Supplies the encryption and compression steps for a request body. The encryptor owns its copy of
// the key, and a bad key shows up when the converter runs, not here.
HttpData::BodyConverter RequestEncoder::CreateEncryptor(std::string sharedKey) {
  return [sharedKey = std::move(sharedKey)](const Bytes& before) -> Bytes {
    Bytes joined;
    try {
      const auto keyText = detail::KeyText(sharedKey);
      if (!keyText) throw std::invalid_argument("the shared key has fewer than 32 characters");
      joined = Encrypter::GetIVForAES(128);
      const Bytes cipher = Encrypter::EncryptByAES(before, *keyText, joined, 128);
      // The IV goes in front so the receiver can split it off. A 20-byte body pads to 32 bytes, 48
      // with the IV, and becomes 64 Base64 characters.
      joined.insert(joined.end(), cipher.begin(), cipher.end());
    } catch (...) {
      throw NetworkException(ClientErrorType::FailedEncrypt);
    }
    const std::string text = Base64Encode(joined);
    return Bytes(text.begin(), text.end());
  };
}

Bytes RequestEncoder::CompressByGZip(const Bytes& before) {
  auto compressed = engine::GzipCompress(before);
  if (!compressed) throw NetworkException(ClientErrorType::FailedCompress);
  // The explicit move avoids copying the bytes out of the result.
  return std::move(*compressed);
}

}  // namespace KQ::Network

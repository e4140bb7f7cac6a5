// Our own framing on the server's side, over the shared cipher, gzip and HMAC helpers.
#include "app/devserver/dev_wire.h"

#include "engine/data/gzip.h"
#include "engine/data/hmac.h"
#include "framework/crypto/base64.h"
#include "framework/crypto/encrypter.h"

namespace devserver {
namespace {

// Turns sealed request bodies into JSON and JSON into sealed answers, one path undoing the steps
// of the other in reverse order. Sealing encrypts, puts the IV in front, encodes as Base64, gzips
// and signs the finished bytes. Opening a body does not look at its signature, which is a separate
// call. The functions share no state, and failures come back as error results.
constexpr size_t kIvBytes = 16;
constexpr size_t kKeyChars = 32;

}  // namespace

bool VerifySignature(const std::string& body, const std::string& hash, const std::string& key) {
  return engine::ConstantTimeEquals(hash, engine::HmacSha256Hex(engine::AsBytes(key), engine::AsBytes(body)));
}

engine::Result<std::string> OpenBody(const std::string& body, const std::string& key) {
  if (key.size() < kKeyChars) return engine::Error{"the key is too short"};
  // Base64 writes 4 characters for 3 bytes, so 1 MiB grows to about 1.33 MiB here. Twice the JSON
  // limit leaves room for that, the IV and the padding, and still bounds what a small body can
  // inflate to.
  auto text = engine::GzipDecompress(engine::AsBytes(body), kMaxRequestJsonBytes * 2);
  if (!text) return engine::Error{"the body is no gzip stream: " + text.ErrorText()};
  try {
    const auto joined = KQ::Base64Decode(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (joined.size() < kIvBytes) return engine::Error{"the body is shorter than an IV"};
    const std::vector<uint8_t> iv(joined.begin(), joined.begin() + kIvBytes);
    const std::vector<uint8_t> cipher(joined.begin() + kIvBytes, joined.end());
    auto plain = KQ::Encrypter::DecryptByAES(cipher, key.substr(0, kKeyChars), iv);
    while (!plain.empty() && plain.back() == 0) plain.pop_back();
    return std::string(plain.begin(), plain.end());
  } catch (const std::exception& e) {
    return engine::Error{std::string("the body cannot be decrypted: ") + e.what()};
  }
}

engine::Result<SealedAnswer> SealAnswer(const std::string& json, const std::string& key) {
  if (key.size() < kKeyChars) return engine::Error{"the key is too short"};
  try {
    std::vector<uint8_t> joined = KQ::Encrypter::GetIVForAES();
    const auto cipher =
        KQ::Encrypter::EncryptByAES(std::vector<uint8_t>(json.begin(), json.end()), key.substr(0, kKeyChars), joined);
    // Appended only now, because the encryption above reads joined as its IV.
    joined.insert(joined.end(), cipher.begin(), cipher.end());
    const std::string text = KQ::Base64Encode(joined);
    auto zipped = engine::GzipCompress(engine::AsBytes(text));
    if (!zipped) return engine::Error{zipped.ErrorText()};
    SealedAnswer answer{std::string(zipped->begin(), zipped->end()), {}};
    // The signature covers the gzipped bytes and uses the whole key, while the cipher takes its
    // first 32 characters.
    answer.hash = engine::HmacSha256Hex(engine::AsBytes(key), engine::AsBytes(answer.body));
    return answer;
  } catch (const std::exception& e) {
    return engine::Error{std::string("the answer cannot be sealed: ") + e.what()};
  }
}

}  // namespace devserver

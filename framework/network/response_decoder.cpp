// The decoder classes and the response checks: signature, gunzip, decryption.
#include "framework/network/response_decoder.h"

#include "engine/core/errors.h"
#include "engine/data/gzip.h"
#include "engine/data/hmac.h"
#include "framework/crypto/base64.h"
#include "framework/crypto/encrypter.h"
#include "framework/debug/kq_debug.h"
#include "framework/network/detail/key_text.h"
#include "framework/network/network_exception.h"
#include "framework/network/network_response.h"

namespace KQ::Network {
namespace {

// Enough of our own signature to tell two apart in a debug line, too little to help a forger.
constexpr size_t kShownHashPrefix = 8;

// Lets a missing decoder fail while the chain is being built, not when the first response arrives.
void RequireDecoder(const ResponseDecoderPtr& src) {
  if (!src) throw engine::ArgumentNullError("src");
}

}  // namespace

AnonymousResponseDecoder::AnonymousResponseDecoder(DecodeFn decoder, TextFn toString)
    : decoder_(std::move(decoder)), toString_(std::move(toString)) {
  // Tests the member, since the parameter has been moved from. The text function may be empty;
  // Decode then gives an empty string for it.
  if (!decoder_) throw engine::ArgumentNullError("decoder");
}

// Decodes nothing yet: the decoder function runs once the returned object is given a target. The
// lambdas capture copies of both functions and the message, not this object, so the result may
// outlive the decoder.
std::shared_ptr<IDecodedData> AnonymousResponseDecoder::Decode(HttpDataPtr resData) const {
  DecodeFn decoder = decoder_;
  TextFn toString = toString_;
  return DecodedData::Create([decoder, resData](const DecodeTarget& target) { return decoder(resData, target); },
                             [toString, resData] { return toString ? toString(resData) : std::string(); });
}

ComposeRightResponseDecoder::ComposeRightResponseDecoder(Convertor convertor, ResponseDecoderPtr src)
    : convertor_(std::move(convertor)), src_(std::move(src)) {
  if (!convertor_) throw engine::ArgumentNullError("convertor");
  RequireDecoder(src_);
}

ComposeRightBodyResponseDecoder::ComposeRightBodyResponseDecoder(HttpData::BodyConverter convertor,
                                                                 ResponseDecoderPtr src)
    : convertor_(std::move(convertor)), src_(std::move(src)) {
  if (!convertor_) throw engine::ArgumentNullError("convertor");
  RequireDecoder(src_);
}

std::shared_ptr<IDecodedData> JsonDecoder::Decode(HttpDataPtr resData) const {
  const Bytes body = resData->GetBody();
  std::string text(body.begin(), body.end());
  // The decryption leaves zero bytes where the padding was; they are no part of the JSON.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  // One shared text serves both lambdas, so parsing and printing see the same trimmed JSON without
  // a second copy.
  auto json = std::make_shared<const std::string>(std::move(text));
  return DecodedData::Create([json](const DecodeTarget& target) { return target.FromJson(*json); },
                             [json] { return *json; });
}

ResponseDecoderWithActivity::ResponseDecoderWithActivity(const NetworkActivity& activity,
                                                         ResponseDecoderPtr deserializer, Decompresser decompresser)
    : activity_(activity), deserializer_(std::move(deserializer)), decompresser_(std::move(decompresser)) {
  if (!deserializer_) throw engine::ArgumentNullError("deserializer");
  if (!decompresser_) throw engine::ArgumentNullError("decompresser");
}

// Composes a new chain for each response, with the decompresser as the step that prepares the data
// for the deserializer.
std::shared_ptr<IDecodedData> ResponseDecoderWithActivity::Decode(HttpDataPtr resData) const {
  const NetworkActivity& activity = activity_;
  Decompresser decompresser = decompresser_;
  return ResponseDecorder::ComposeRight(deserializer_,
                                        [&activity, decompresser](HttpDataPtr data) {
                                          // The key is read when this step runs, not when the
                                          // decoder is built, so a key changed by a session reset
                                          // applies without a rebuild. The activity is captured by
                                          // reference and must still be alive then.
                                          return decompresser(activity.SharedKey(), std::move(data));
                                        })
      ->Decode(std::move(resData));
}

ResponseDecoderPtr ResponseDecorder::Create(AnonymousResponseDecoder::DecodeFn decoder,
                                            AnonymousResponseDecoder::TextFn toString) {
  return std::make_shared<AnonymousResponseDecoder>(std::move(decoder), std::move(toString));
}

// Takes the decoder first, while the constructor takes the convertor first. Null arguments are
// rejected in that constructor.
ResponseDecoderPtr ResponseDecorder::ComposeRightBody(ResponseDecoderPtr src, HttpData::BodyConverter convertor) {
  return std::make_shared<ComposeRightBodyResponseDecoder>(std::move(convertor), std::move(src));
}

ResponseDecoderPtr ResponseDecorder::ComposeRight(ResponseDecoderPtr src,
                                                  ComposeRightResponseDecoder::Convertor convertor) {
  return std::make_shared<ComposeRightResponseDecoder>(std::move(convertor), std::move(src));
}

// The key is copied into the step and stays fixed, unlike in ResponseDecoderWithActivity; after a
// key change a new decoder is needed.
ResponseDecoderPtr ResponseDecorder::AddCheckingHashSHA256(ResponseDecoderPtr src, std::string sharedKey) {
  return ComposeRight(std::move(src), [sharedKey = std::move(sharedKey)](HttpDataPtr data) {
    return CheckHashSHA256(std::move(data), sharedKey);
  });
}

ResponseDecoderPtr ResponseDecorder::Do(ResponseDecoderPtr src, std::function<void(const HttpDataPtr&)> action) {
  // Has to be checked here: the lambda below is never empty, so the constructor's own check would
  // let a missing action through.
  if (!action) throw engine::ArgumentNullError("action");
  return ComposeRight(std::move(src), [action = std::move(action)](HttpDataPtr data) {
    action(data);
    return data;
  });
}

// Returns the message unchanged when the signature header matches the HMAC of its body, and throws
// InvalidResponseHash otherwise. The hash covers the body as src delivers it, so the place of this
// check among the converting steps decides which bytes are verified. NetworkResponse also calls it
// directly, with the initial key, before it accepts a session reset.
HttpDataPtr ResponseDecorder::CheckHashSHA256(HttpDataPtr src, const std::string& sharedKey) {
  const auto headers = src->GetHeaders();
  const Bytes body = src->GetBody();
  // Points into the header map; the local headers pointer keeps that map alive until the log line
  // below.
  const std::string* sent = headers ? headers->FindIgnoringCase(NetworkResponse::HashKey) : nullptr;
  if (sent == nullptr) throw NetworkException(ClientErrorType::InvalidResponseHash);
  std::string computed;
  try {
    computed = engine::HmacSha256Hex(engine::AsBytes(sharedKey), body);
  } catch (...) {
    throw NetworkException(ClientErrorType::InvalidResponseHash);
  }
  // Constant time, so the time taken tells nothing about how much of a forged value was right.
  if (engine::ConstantTimeEquals(*sent, computed)) return src;
  if (KQDebug::IsActiveLog())
    KQDebug::LogError("Conflicted Hash: [Server] != [Client]\n" + *sent + "!=" + computed.substr(0, kShownHashPrefix) +
                      "...");
  throw NetworkException(ClientErrorType::InvalidResponseHash);
}

Bytes ResponseDecorder::DecompressedByGZip(const Bytes& buffer) {
  // The limit is passed because gzip can expand a short body into a very large one. An empty
  // result becomes FailedDecompress.
  auto out = engine::GzipDecompress(buffer, kMaxDecompressedBytes);
  if (!out) throw NetworkException(ClientErrorType::FailedDecompress);
  return std::move(*out);
}

// Undoes RequestEncoder::CreateEncryptor: 64 Base64 characters give 48 bytes, split into a 16-byte
// IV and 32 bytes of cipher text. The error tells the stage: Unknown for bad Base64 or too few
// bytes, FailedDecrypt for a short key or a failed decryption.
Bytes ResponseDecorder::Decrypt(const Bytes& before, const std::string& sharedKey) {
  std::vector<uint8_t> joined;
  try {
    joined = Base64Decode(std::string_view(reinterpret_cast<const char*>(before.data()), before.size()));
  } catch (...) {
    throw NetworkException(ClientErrorType::Unknown);
  }
  constexpr size_t kIvBytes = 16;
  // Guards the iterator arithmetic below, which would run past the end of a shorter buffer.
  // Exactly 16 bytes pass and leave the cipher text empty.
  if (joined.size() < kIvBytes) throw NetworkException(ClientErrorType::Unknown);
  const std::vector<uint8_t> iv(joined.begin(), joined.begin() + kIvBytes);
  const std::vector<uint8_t> cipher(joined.begin() + kIvBytes, joined.end());
  try {
    const auto keyText = detail::KeyText(sharedKey);
    // Thrown inside the try on purpose: the catch below turns it into FailedDecrypt, like a
    // failure of the cipher itself.
    if (!keyText) throw std::invalid_argument("the shared key has fewer than 32 characters");
    return Encrypter::DecryptByAES(cipher, *keyText, iv, 128);
  } catch (...) {
    throw NetworkException(ClientErrorType::FailedDecrypt);
  }
}

}  // namespace KQ::Network

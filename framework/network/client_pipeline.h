// The server client's own encoder and decoder: JSON → AES-256-CBC → Base64 → gzip, signed; and
// back, signature first.
#pragma once

#include <memory>
#include <string>

#include "framework/network/network_activity.h"
#include "framework/network/request_encoder.h"
#include "framework/network/response_decoder.h"

namespace KQ::Network {

/// Builds the two ends of the client's wire format. Main thread only.
class ClientPipeline {
 public:
  ClientPipeline() = delete;

  /// JSON ("Content-Type"), encryption, gzip ("Accept-Encoding": "gzip"), share, signature
  /// ("hash"), share: the headers in that order and the body fetched once. The key is a secret.
  template <JsonWritable T>
  static RequestEncoderPtr<T> BuildEncoder(const std::string& sharedKey) {
    RequestEncoderPtr<T> encoder = std::make_shared<JsonEncoder<T>>();
    encoder = RequestEncoder::Select<T>(encoder, RequestEncoder::CreateEncryptor(sharedKey));
    encoder =
        RequestEncoder::SelectAndAddHeader<T>(encoder, &RequestEncoder::CompressByGZip, "Accept-Encoding", "gzip");
    encoder = RequestEncoder::Share<T>(encoder);
    encoder = RequestEncoder::AddHash<T>(encoder, sharedKey);
    return RequestEncoder::Share<T>(encoder);
  }

  /// The encoder of BuildEncoder following `activity` (key and "sid" of the latest publication).
  template <JsonWritable T>
  static std::shared_ptr<RequestEncoderWithNetworkActivity<T>> BuildActivityEncoder(const NetworkActivity& activity) {
    return std::make_shared<RequestEncoderWithNetworkActivity<T>>(
        activity, [](const std::string& key) { return BuildEncoder<T>(key); });
  }

  /// Signature check at once under the activity's key of the moment, then (lazily) gunzip and
  /// decryption, then JSON.
  static ResponseDecoderPtr BuildDecoder(const NetworkActivity& activity);
};

}  // namespace KQ::Network

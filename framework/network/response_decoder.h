// Response decoders: IResponseDecoder, its classes and the ResponseDecorder helpers (signature
// check, gunzip, decryption) that mirror the request encoding.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "framework/network/decoded_data.h"
#include "framework/network/http_data.h"
#include "framework/network/network_activity.h"

namespace KQ::Network {

/// Turns a response message into decoded data. Main thread only.
class IResponseDecoder {
 public:
  virtual ~IResponseDecoder() = default;
  virtual std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const = 0;
};

using ResponseDecoderPtr = std::shared_ptr<const IResponseDecoder>;

/// Decodes with functions; nothing runs until the decoded data's Get.
class AnonymousResponseDecoder final : public IResponseDecoder {
 public:
  using DecodeFn = std::function<std::any(const HttpDataPtr&, const DecodeTarget&)>;
  using TextFn = std::function<std::string(const HttpDataPtr&)>;
  /// `decoder` is required (engine::ArgumentNullError "decoder").
  AnonymousResponseDecoder(DecodeFn decoder, TextFn toString);
  std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const override;

 private:
  DecodeFn decoder_;
  TextFn toString_;
};

/// src.Decode(convertor(resData)).
class ComposeRightResponseDecoder final : public IResponseDecoder {
 public:
  using Convertor = std::function<HttpDataPtr(HttpDataPtr)>;
  ComposeRightResponseDecoder(Convertor convertor, ResponseDecoderPtr src);
  std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const override {
    return src_->Decode(convertor_(std::move(resData)));
  }

 private:
  Convertor convertor_;
  ResponseDecoderPtr src_;
};

/// src.Decode(HttpData::Select(resData, convertor)).
class ComposeRightBodyResponseDecoder final : public IResponseDecoder {
 public:
  ComposeRightBodyResponseDecoder(HttpData::BodyConverter convertor, ResponseDecoderPtr src);
  std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const override {
    return src_->Decode(HttpData::Select(std::move(resData), convertor_));
  }

 private:
  HttpData::BodyConverter convertor_;
  ResponseDecoderPtr src_;
};

/// Reads the body as UTF-8 at once (pulling every lazy body conversion below it), drops the
/// U+0000 characters after the JSON that the decryption leaves, and parses on Get into the asked
/// type. The text is the JSON.
class JsonDecoder final : public IResponseDecoder {
 public:
  std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const override;
};

/// Decodes under the activity's shared key as it is at the moment of decoding.
class ResponseDecoderWithActivity final : public IResponseDecoder {
 public:
  using Decompresser = std::function<HttpDataPtr(const std::string& sharedKey, HttpDataPtr resData)>;
  /// `activity` must outlive this decoder.
  ResponseDecoderWithActivity(const NetworkActivity& activity, ResponseDecoderPtr deserializer,
                              Decompresser decompresser);
  std::shared_ptr<IDecodedData> Decode(HttpDataPtr resData) const override;

 private:
  const NetworkActivity& activity_;
  ResponseDecoderPtr deserializer_;
  Decompresser decompresser_;
};

/// Helpers over IResponseDecoder (the name is the framework's, spelling included).
class ResponseDecorder {
 public:
  ResponseDecorder() = delete;

  /// The largest body a response may gunzip to; a larger one is a FailedDecompress error.
  static constexpr size_t kMaxDecompressedBytes = 16u << 20;

  static ResponseDecoderPtr Create(AnonymousResponseDecoder::DecodeFn decoder,
                                   AnonymousResponseDecoder::TextFn toString);
  static ResponseDecoderPtr ComposeRightBody(ResponseDecoderPtr src, HttpData::BodyConverter convertor);
  static ResponseDecoderPtr ComposeRight(ResponseDecoderPtr src, ComposeRightResponseDecoder::Convertor convertor);
  static ResponseDecoderPtr AddCheckingHashSHA256(ResponseDecoderPtr src, std::string sharedKey);
  static ResponseDecoderPtr Do(ResponseDecoderPtr src, std::function<void(const HttpDataPtr&)> action);

  /// `src` when its "KQFHASH" header (name in any case) equals, case-sensitively, the lowercase
  /// hex HMAC-SHA256 of its body keyed with the whole sharedKey; else an InvalidResponseHash
  /// error (a debug line then shows the server's value and a short prefix of ours).
  static HttpDataPtr CheckHashSHA256(HttpDataPtr src, const std::string& sharedKey);
  /// The gunzipped bytes (at most kMaxDecompressedBytes); a FailedDecompress error otherwise.
  static Bytes DecompressedByGZip(const Bytes& buffer);
  /// Base64 text → IV (16 bytes) ‖ AES-CBC cipher text → plain bytes followed by zeros where the
  /// padding was. Not Base64 or fewer than 16 bytes: Unknown; a key of fewer than 32 characters
  /// or a cipher failure (bad padding from a wrong key or damaged data): FailedDecrypt.
  static Bytes Decrypt(const Bytes& before, const std::string& sharedKey);
};

}  // namespace KQ::Network

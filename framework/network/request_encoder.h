// Request encoders: IRequestEncoder<T>, its classes, the RequestEncoder combinators and the two
// body converters of the client (encryption, gzip).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/errors.h"
#include "engine/rx/disposable.h"
#include "framework/network/http_data.h"
#include "framework/network/network_activity.h"
#include "framework/network/network_json.h"

namespace KQ::Network {

/// Turns a request object into an HTTP message. Main thread only.
template <class T>
class IRequestEncoder {
 public:
  virtual ~IRequestEncoder() = default;
  virtual HttpDataPtr Encode(const T& request) = 0;
};

template <class T>
using RequestEncoderPtr = std::shared_ptr<IRequestEncoder<T>>;

/// An encoder over a function.
template <class T>
class AnonymousRequestEncoder final : public IRequestEncoder<T> {
 public:
  using EncodeFn = std::function<HttpDataPtr(const T&)>;
  explicit AnonymousRequestEncoder(EncodeFn encode) : encode_(std::move(encode)) {
    if (!encode_) throw engine::ArgumentNullError("encode");
  }
  HttpDataPtr Encode(const T& request) override { return encode_(request); }

 private:
  EncodeFn encode_;
};

/// Body = UTF-8 of the request's compact JSON; headers = a new map with "Content-Type" =
/// "application/json"; text = the JSON.
template <JsonWritable T>
class JsonEncoder final : public IRequestEncoder<T> {
 public:
  HttpDataPtr Encode(const T& request) override {
    std::string json = ToJsonText(request);
    auto headers = std::make_shared<HttpHeaders>();
    headers->Add("Content-Type", "application/json");
    return std::make_shared<SimpleHttpData>(Bytes(json.begin(), json.end()), std::move(headers), std::move(json));
  }
};

/// The combinators; each returns an encoder that runs the given one first, then the HttpData
/// operation of the same name. Missing arguments fail with engine::ArgumentNullError.
class RequestEncoder {
 public:
  RequestEncoder() = delete;

  template <class T>
  static RequestEncoderPtr<T> Create(typename AnonymousRequestEncoder<T>::EncodeFn encode) {
    return std::make_shared<AnonymousRequestEncoder<T>>(std::move(encode));
  }
  template <class T>
  static RequestEncoderPtr<T> AddHeader(RequestEncoderPtr<T> encoder, std::string key, std::string value) {
    Require(encoder);
    return Create<T>([encoder, key = std::move(key), value = std::move(value)](const T& req) {
      return HttpData::AddHeader(encoder->Encode(req), key, value);
    });
  }
  template <class T>
  static RequestEncoderPtr<T> SelectAndAddHeader(RequestEncoderPtr<T> encoder, HttpData::BodyConverter converter,
                                                 std::string key, std::string value) {
    Require(encoder);
    if (!converter) throw engine::ArgumentNullError("converter");
    return Create<T>(
        [encoder, converter = std::move(converter), key = std::move(key), value = std::move(value)](const T& req) {
          return HttpData::SelectAndAddHeader(encoder->Encode(req), converter, key, value);
        });
  }
  /// Converts the body.
  template <class T>
  static RequestEncoderPtr<T> Select(RequestEncoderPtr<T> encoder, HttpData::BodyConverter converter) {
    Require(encoder);
    if (!converter) throw engine::ArgumentNullError("converter");
    return Create<T>([encoder, converter = std::move(converter)](const T& req) {
      return HttpData::Select(encoder->Encode(req), converter);
    });
  }
  /// Converts the whole message.
  template <class T>
  static RequestEncoderPtr<T> SelectData(RequestEncoderPtr<T> encoder,
                                         std::function<HttpDataPtr(HttpDataPtr)> converter) {
    Require(encoder);
    if (!converter) throw engine::ArgumentNullError("converter");
    return Create<T>(
        [encoder, converter = std::move(converter)](const T& req) { return converter(encoder->Encode(req)); });
  }
  template <class T>
  static RequestEncoderPtr<T> Share(RequestEncoderPtr<T> encoder) {
    Require(encoder);
    return Create<T>([encoder](const T& req) { return HttpData::Share(encoder->Encode(req)); });
  }
  /// Signs with the whole sharedKey. A secret: the key is kept, never logged.
  template <class T>
  static RequestEncoderPtr<T> AddHash(RequestEncoderPtr<T> encoder, std::string sharedKey) {
    Require(encoder);
    return Create<T>([encoder, sharedKey = std::move(sharedKey)](const T& req) {
      return HttpData::AddHash(encoder->Encode(req), sharedKey);
    });
  }
  template <class T>
  static RequestEncoderPtr<T> AddContentLength(RequestEncoderPtr<T> encoder) {
    Require(encoder);
    return Create<T>([encoder](const T& req) { return HttpData::AddContentLength(encoder->Encode(req)); });
  }

  /// The encryption of the client: UTF-8 Base64 of a fresh 16-byte IV followed by AES-256-CBC
  /// (PKCS#7) of the bytes, keyed with the first 32 characters of sharedKey. Failures (a key of
  /// fewer than 32 characters or of no AES length) are FailedEncrypt errors.
  static HttpData::BodyConverter CreateEncryptor(std::string sharedKey);
  /// Gzip (RFC 1952, default level) of the bytes; a failure is a FailedCompress error.
  static Bytes CompressByGZip(const Bytes& before);

 private:
  template <class P>
  static void Require(const P& encoder) {
    if (!encoder) throw engine::ArgumentNullError("encoder");
  }
};

/// Follows a NetworkActivity: rebuilt from the activity's key on every publication, with the
/// header "sid" added while a session exists. Unsubscribes when destroyed. Main thread only.
template <class T>
class RequestEncoderWithNetworkActivity final : public IRequestEncoder<T> {
 public:
  using Builder = std::function<RequestEncoderPtr<T>(const std::string& sharedKey)>;

  /// `activity` must outlive this encoder.
  RequestEncoderWithNetworkActivity(const NetworkActivity& activity, Builder encoderBuilder)
      : encoderBuilder_(std::move(encoderBuilder)) {
    if (!encoderBuilder_) throw engine::ArgumentNullError("encoderBuilder");
    RebuildEncoder(&activity);
    subscription_ = activity.Subscribe([this](const NetworkActivity* act) { RebuildEncoder(act); });
  }
  ~RequestEncoderWithNetworkActivity() override { subscription_.Dispose(); }
  RequestEncoderWithNetworkActivity(const RequestEncoderWithNetworkActivity&) = delete;
  RequestEncoderWithNetworkActivity& operator=(const RequestEncoderWithNetworkActivity&) = delete;

  void RebuildEncoder(const NetworkActivity* act) {
    if (act == nullptr) return;
    encoder_ = encoderBuilder_(act->SharedKey());
    if (!act->SessionId().empty()) encoder_ = RequestEncoder::AddHeader<T>(encoder_, "sid", act->SessionId());
  }

  HttpDataPtr Encode(const T& request) override { return encoder_->Encode(request); }

 private:
  Builder encoderBuilder_;
  RequestEncoderPtr<T> encoder_;
  engine::rx::Disposable subscription_;
};

}  // namespace KQ::Network

// One HTTP message as the server client sees it (IHttpData and its two implementations), the
// lazy HttpData wrappers, and the finished transport response they are made from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/bytes.h"
#include "framework/network/http_headers.h"

namespace KQ::Network {

using Bytes = engine::Bytes;

/// The body and headers of one message. GetHeaders may hand out a map that later wrappers add
/// to, so fetch it once per wrapper (Share exists for that). Main thread only.
class IHttpData {
 public:
  virtual ~IHttpData() = default;
  virtual Bytes GetBody() = 0;
  /// The header map; null when a transport received none.
  virtual std::shared_ptr<HttpHeaders> GetHeaders() = 0;
  /// Readable text, for the network log only.
  virtual std::string ToString() const = 0;
};

using HttpDataPtr = std::shared_ptr<IHttpData>;

/// Stored body and headers; GetHeaders returns the same map object on every call.
class SimpleHttpData final : public IHttpData {
 public:
  /// `header` is required (engine::ArgumentNullError "header"). `json`, when given, is the text.
  SimpleHttpData(Bytes body, std::shared_ptr<HttpHeaders> header, std::optional<std::string> json = std::nullopt);
  Bytes GetBody() override { return body_; }
  std::shared_ptr<HttpHeaders> GetHeaders() override { return header_; }
  /// The JSON when set, else "[SimpleRequestData]".
  std::string ToString() const override { return json_ ? *json_ : "[SimpleRequestData]"; }

 private:
  Bytes body_;
  std::shared_ptr<HttpHeaders> header_;
  std::optional<std::string> json_;
};

/// Body and headers from functions called anew on every call.
class AnonymousHttpData final : public IHttpData {
 public:
  using BodyFn = std::function<Bytes()>;
  using HeadersFn = std::function<std::shared_ptr<HttpHeaders>()>;
  /// `getBody` and `getHeaders` are required (engine::ArgumentNullError, "getBody" first).
  AnonymousHttpData(BodyFn getBody, HeadersFn getHeaders, std::function<std::string()> toJson = {});
  Bytes GetBody() override { return getBody_(); }
  std::shared_ptr<HttpHeaders> GetHeaders() override { return getHeaders_(); }
  /// toJson() when set, else "[AnonymousRequestData]".
  std::string ToString() const override { return toJson_ ? toJson_() : "[AnonymousRequestData]"; }

 private:
  BodyFn getBody_;
  HeadersFn getHeaders_;
  std::function<std::string()> toJson_;
};

/// What a transport hands back once an exchange has finished, whether or not it failed.
struct TransportResponse {
  /// HTTP status, 0 when none arrived.
  int32_t statusCode = 0;
  /// Non-empty when the transport reports an error: an HTTP error status or a transfer failure.
  std::string error;
  Bytes body;
  /// The response headers; nullopt when the transport received none.
  std::optional<HttpHeaders> headers;
};

/// Helpers over IHttpData. All but AddHash and AddContentLength only wrap: the work happens when
/// the result's GetBody or GetHeaders is called. A wrapper's text is that of what it wraps.
class HttpData {
 public:
  HttpData() = delete;
  using BodyConverter = std::function<Bytes(const Bytes&)>;

  static HttpDataPtr Create(AnonymousHttpData::BodyFn getData, AnonymousHttpData::HeadersFn getHeaders,
                            std::function<std::string()> toString = {});
  /// Headers: those of reqData with key = value added to that same map (a key already there fails).
  static HttpDataPtr AddHeader(HttpDataPtr reqData, std::string key, std::string value);
  /// Body converted, headers as AddHeader.
  static HttpDataPtr SelectAndAddHeader(HttpDataPtr reqData, BodyConverter converter, std::string key,
                                        std::string value);
  /// Body converted, headers unchanged.
  static HttpDataPtr Select(HttpDataPtr reqData, BodyConverter converter);
  /// Body and headers fetched on the first call each, the same objects afterwards.
  static HttpDataPtr Share(HttpDataPtr reqData);
  /// Signs the body at once: header "hash" = lowercase hex HMAC-SHA256 of the body keyed with
  /// the whole sharedKey. Any failure while the body is made or signed is a CreateHash error.
  static HttpDataPtr AddHash(HttpDataPtr req, const std::string& sharedKey);
  /// Reads the body at once and adds "Content-Length".
  static HttpDataPtr AddContentLength(HttpDataPtr reqData);
  /// The body and headers of a finished response; no text.
  static HttpDataPtr FromResponse(const TransportResponse& response);
};

}  // namespace KQ::Network

// HttpData: the lazy wrappers and the request signature.
#include "framework/network/http_data.h"

#include "engine/core/errors.h"
#include "engine/data/hmac.h"
#include "framework/network/network_exception.h"

namespace KQ::Network {
namespace {

void RequireData(const HttpDataPtr& data, const char* name) {
  if (!data) throw engine::ArgumentNullError(name);
}

}  // namespace

SimpleHttpData::SimpleHttpData(Bytes body, std::shared_ptr<HttpHeaders> header, std::optional<std::string> json)
    : body_(std::move(body)), header_(std::move(header)), json_(std::move(json)) {
  if (!header_) throw engine::ArgumentNullError("header");
}

AnonymousHttpData::AnonymousHttpData(BodyFn getBody, HeadersFn getHeaders, std::function<std::string()> toJson)
    : getBody_(std::move(getBody)), getHeaders_(std::move(getHeaders)), toJson_(std::move(toJson)) {
  if (!getBody_) throw engine::ArgumentNullError("getBody");
  if (!getHeaders_) throw engine::ArgumentNullError("getHeaders");
}

HttpDataPtr HttpData::Create(AnonymousHttpData::BodyFn getData, AnonymousHttpData::HeadersFn getHeaders,
                             std::function<std::string()> toString) {
  return std::make_shared<AnonymousHttpData>(std::move(getData), std::move(getHeaders), std::move(toString));
}

HttpDataPtr HttpData::AddHeader(HttpDataPtr reqData, std::string key, std::string value) {
  RequireData(reqData, "reqData");
  return Create([reqData] { return reqData->GetBody(); },
                [reqData, key = std::move(key), value = std::move(value)] {
                  auto headers = reqData->GetHeaders();
                  if (!headers) throw engine::InvalidOperationError("the data to add a header to has no headers");
                  headers->Add(key, value);
                  return headers;
                },
                [reqData] { return reqData->ToString(); });
}

HttpDataPtr HttpData::SelectAndAddHeader(HttpDataPtr reqData, BodyConverter converter, std::string key,
                                         std::string value) {
  RequireData(reqData, "reqData");
  if (!converter) throw engine::ArgumentNullError("converter");
  return Select(AddHeader(reqData, std::move(key), std::move(value)), std::move(converter));
}

HttpDataPtr HttpData::Select(HttpDataPtr reqData, BodyConverter converter) {
  RequireData(reqData, "reqData");
  if (!converter) throw engine::ArgumentNullError("converter");
  return Create([reqData, converter = std::move(converter)] { return converter(reqData->GetBody()); },
                [reqData] { return reqData->GetHeaders(); }, [reqData] { return reqData->ToString(); });
}

HttpDataPtr HttpData::Share(HttpDataPtr reqData) {
  RequireData(reqData, "reqData");
  struct Memo {
    std::optional<Bytes> body;
    bool headersFetched = false;
    std::shared_ptr<HttpHeaders> headers;
  };
  auto memo = std::make_shared<Memo>();
  return Create(
      [reqData, memo] {
        if (!memo->body) memo->body = reqData->GetBody();
        return *memo->body;
      },
      [reqData, memo] {
        if (!memo->headersFetched) {
          memo->headers = reqData->GetHeaders();
          memo->headersFetched = true;
        }
        return memo->headers;
      },
      [reqData] { return reqData->ToString(); });
}

HttpDataPtr HttpData::AddHash(HttpDataPtr req, const std::string& sharedKey) {
  RequireData(req, "req");
  std::string hex;
  try {
    const Bytes body = req->GetBody();
    hex = engine::HmacSha256Hex(engine::AsBytes(sharedKey), body);
  } catch (...) {
    // The stage that failed first has logged its own type already.
    throw NetworkException(ClientErrorType::CreateHash);
  }
  return AddHeader(std::move(req), "hash", std::move(hex));
}

HttpDataPtr HttpData::AddContentLength(HttpDataPtr reqData) {
  RequireData(reqData, "reqData");
  const size_t length = reqData->GetBody().size();
  return AddHeader(std::move(reqData), "Content-Length", std::to_string(length));
}

HttpDataPtr HttpData::FromResponse(const TransportResponse& response) {
  Bytes body = response.body;
  std::shared_ptr<HttpHeaders> headers;
  if (response.headers) headers = std::make_shared<HttpHeaders>(*response.headers);
  return Create([body] { return body; }, [headers] { return headers; }, [] { return std::string(); });
}

}  // namespace KQ::Network

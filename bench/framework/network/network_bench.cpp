// Speed of the client's wire format on a request and an answer shaped like the game's: encoding
// (JSON, AES, Base64, gzip, HMAC) and the whole check-and-decode of an answer.
#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include "engine/data/hmac.h"
#include "framework/network/client_pipeline.h"
#include "framework/network/command_base.h"
#include "framework/network/network_response.h"

namespace {

using namespace KQ::Network;

const std::string kKey = "bench-shared-key-0123456789abcdef-and-more";

struct Api {
  std::string atime = "20270102t120000+00:00000";
  int32_t platform = -1;
  std::string cver = "1.0.0";
  std::string uuid = "6f1c2d3e-0000-4000-8000-000000000001";
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("atime", &Api::atime), KQ::Field("platform", &Api::platform),
                      KQ::Field("cver", &Api::cver), KQ::Field("uuid", &Api::uuid)};
  }
};
struct Request {
  Api api;
  static constexpr auto Fields() { return std::tuple{KQ::Field("api", &Request::api)}; }
};

class Command : public CommandBase {
 public:
  class Body : public ResponseBodyBase {
   public:
    static constexpr auto Fields() {
      return std::tuple_cat(ResponseBodyBase::Fields(), std::tuple{KQ::Field("data", &Body::data)});
    }
    const ResponseDataBase* Data() const override { return &data; }
    ResponseDataBase data;
  };
  std::string ApiName() const override { return "gate/open"; }
  void SetResponseBody(const IDecodedData& d) override { SetResponseBase(d.Get<Body>()); }
};

void BM_EncodeRequest(benchmark::State& state) {
  auto encoder = ClientPipeline::BuildEncoder<Request>(kKey);
  const Request request;
  for (auto _ : state) {
    auto data = encoder->Encode(request);
    benchmark::DoNotOptimize(data->GetBody());
    benchmark::DoNotOptimize(data->GetHeaders());
  }
}
BENCHMARK(BM_EncodeRequest);

// An answer made by the request encoder itself: the same format both ways.
void BM_CheckAndDecodeAnswer(benchmark::State& state) {
  const std::string json =
      R"({"timestamp":1767355200,"message":"","data":{"sessionid":"0123456789abcdef0123456789abcdef",)"
      R"("shared_key":"0123456789abcdef0123456789abcdef0123456789abcdef","uid":"","pwd":"","url_update":""}})";
  auto data =
      RequestEncoder::Select<std::string>(
          RequestEncoder::Create<std::string>([](const std::string& text) -> HttpDataPtr {
            return std::make_shared<SimpleHttpData>(Bytes(text.begin(), text.end()), std::make_shared<HttpHeaders>());
          }),
          RequestEncoder::CreateEncryptor(kKey))
          ->Encode(json);
  TransportResponse response;
  response.statusCode = 200;
  response.body = RequestEncoder::CompressByGZip(data->GetBody());
  response.headers.emplace();
  response.headers->AddReceived("KQF_RESULT", "0");
  response.headers->AddReceived("KQFHASH", engine::HmacSha256Hex(engine::AsBytes(kKey), response.body));
  NetworkActivity activity(kKey);
  auto decoder = ClientPipeline::BuildDecoder(activity);
  const SessionReset reset{kKey, [] {}};
  for (auto _ : state) {
    Command command;
    NetworkResponse checked(response, command, *decoder, reset);
    if (checked.Exception()) state.SkipWithError("the answer did not decode");
    benchmark::DoNotOptimize(command.ResponseBase());
  }
}
BENCHMARK(BM_CheckAndDecodeAnswer);

}  // namespace

// Independent ends of the wire format for the tests: python3 with the openssl and gzip command-line
// tools seal and open bodies the way the game server does, and a small test command to decode into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "framework/network/command_base.h"
#include "framework/network/http_data.h"
#include "framework/save/save_field.h"

namespace wire_test {

using KQ::Network::Bytes;

/// A body sealed by the tools: gzip(Base64(IV ‖ AES-CBC-PKCS#7(json))) and its HMAC-SHA256 hex.
struct SealedBody {
  Bytes body;
  std::string hash;
};

/// Seals `json` with AES under the first 32 characters of `key` (ASCII), the IV given in hex,
/// and signs the body with the whole key.
SealedBody SealWithTools(const std::string& json, const std::string& key, const std::string& ivHex);
/// Opens a client body with `gzip -dc`, Base64 and `openssl enc -d`: the JSON text.
std::string OpenWithTools(const Bytes& body, const std::string& key);
/// The IV (hex) at the front of a client body, read with the tools.
std::string IvWithTools(const Bytes& body);
/// HMAC-SHA256 hex of `body` keyed with `key`, by python3's hmac module.
std::string HmacWithTools(const Bytes& body, const std::string& key);
/// gzip -c of `data` by the gzip tool.
Bytes GzipWithTools(const std::string& data);

/// The api block of a request, as the game sends it.
struct ApiData {
  std::string atime = "20270102t120000+00:00000";
  int32_t platform = -1;
  std::string cver = "1.0.0";
  std::string uuid;
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("atime", &ApiData::atime), KQ::Field("platform", &ApiData::platform),
                      KQ::Field("cver", &ApiData::cver), KQ::Field("uuid", &ApiData::uuid)};
  }
};
struct UserData {
  std::string uid;
  std::string pwd;
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("uid", &UserData::uid), KQ::Field("pwd", &UserData::pwd)};
  }
};
/// A request body with "api" and "user".
struct RequestBody {
  ApiData api;
  UserData user;
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("api", &RequestBody::api), KQ::Field("user", &RequestBody::user)};
  }
};

/// A command whose response carries the gate/open data fields too.
class TestCommand : public KQ::Network::CommandBase {
 public:
  class BasicData : public ResponseDataBase {
   public:
    static constexpr auto Fields() {
      return std::tuple_cat(ResponseDataBase::Fields(), std::tuple{KQ::Field("ep_api", &BasicData::epApi)});
    }
    std::string epApi;
  };
  class ResponseBody : public ResponseBodyBase {
   public:
    static constexpr auto Fields() {
      return std::tuple_cat(ResponseBodyBase::Fields(), std::tuple{KQ::Field("data", &ResponseBody::data)});
    }
    const ResponseDataBase* Data() const override { return &data; }
    BasicData data;
  };

  explicit TestCommand(std::string apiName = "gate/open") : apiName_(std::move(apiName)) {}
  std::string ApiName() const override { return apiName_; }
  void SetResponseBody(const KQ::Network::IDecodedData& data) override { SetResponseBase(data.Get<ResponseBody>()); }
  const ResponseBody* Response() const { return static_cast<const ResponseBody*>(ResponseBase()); }

 private:
  std::string apiName_;
};

}  // namespace wire_test

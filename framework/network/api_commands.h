// The three commands of the game API: "gate/open", "user/entry" and "user/login".
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "framework/network/command_base.h"

namespace KQ::Network {

/// The api block with the device id of the account record (empty before the manager started).
class DeviceApiData : public CommandBase::ApiBase {
 public:
  DeviceApiData();
  static constexpr auto Fields() {
    return std::tuple_cat(ApiBase::Fields(), std::tuple{Field("uuid", &DeviceApiData::uuid)});
  }
  std::string uuid;
};

/// The "data" of gate/open's answer.
class GateOpenBasicData : public CommandBase::ResponseDataBase {
 public:
  static constexpr auto Fields() {
    return std::tuple_cat(
        ResponseDataBase::Fields(),
        std::tuple{Field("ep_api", &GateOpenBasicData::epApi_), Field("ep_res", &GateOpenBasicData::epRes_),
                   Field("ep_webview", &GateOpenBasicData::epWebview_), Field("res_ver", &GateOpenBasicData::resVer_),
                   Field("manifest_ver", &GateOpenBasicData::manifestVer_)});
  }
  const std::string& EpApi() const { return epApi_; }
  const std::string& EpRes() const { return epRes_; }
  const std::string& EpWebview() const { return epWebview_; }
  const std::string& ResVer() const { return resVer_; }
  const std::string& ManifestVer() const { return manifestVer_; }

 private:
  std::string epApi_;
  std::string epRes_;
  std::string epWebview_;
  std::string resVer_;
  std::string manifestVer_;
};

/// Opens a session: a session id, a new shared key, and the endpoints and versions.
class GateOpen final
    : public Command<GateOpen, RequestBodyOf<DeviceApiData, CommandBase::UserBase>, ResponseBodyOf<GateOpenBasicData>> {
 public:
  using ApiData = DeviceApiData;
  using UserData = CommandBase::UserBase;
  using RequestBody = RequestBodyOf<ApiData, UserData>;
  GateOpen() { SetRequestBody(std::make_shared<RequestBody>()); }
  std::string ApiName() const override { return "gate/open"; }
};

/// The "data" of an answer with only the common fields.
class BasicData : public CommandBase::ResponseDataBase {};

/// The account of this device: a user id and a new password.
class UserEntry final
    : public Command<UserEntry, RequestBodyOf<DeviceApiData, CommandBase::UserBase>, ResponseBodyOf<BasicData>> {
 public:
  using ApiData = DeviceApiData;
  using UserData = CommandBase::UserBase;
  using RequestBody = RequestBodyOf<ApiData, UserData>;
  UserEntry() { SetRequestBody(std::make_shared<RequestBody>()); }
  std::string ApiName() const override { return "user/entry"; }
};

/// The "user" block of a log-in: the stored account, copied in before each request. The password
/// is a secret: never log it.
class LoginUserData : public CommandBase::UserBase {
 public:
  static constexpr auto Fields() {
    return std::tuple{Field("uid", &LoginUserData::uid), Field("pwd", &LoginUserData::pwd)};
  }
  void SetRequired() override;
  std::string uid;
  std::string pwd;
};

/// Logs the stored account in.
class UserLogin final
    : public Command<UserLogin, RequestBodyOf<CommandBase::ApiBase, LoginUserData>, ResponseBodyOf<BasicData>> {
 public:
  using ApiData = CommandBase::ApiBase;
  using UserData = LoginUserData;
  using RequestBody = RequestBodyOf<ApiData, UserData>;
  UserLogin() { SetRequestBody(std::make_shared<RequestBody>()); }
  /// With a user block of the caller's.
  explicit UserLogin(std::shared_ptr<UserData> user) { SetRequestBody(std::make_shared<RequestBody>(std::move(user))); }
  std::string ApiName() const override { return "user/login"; }
};

}  // namespace KQ::Network

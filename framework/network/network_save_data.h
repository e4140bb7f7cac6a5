// The account record of the server client, kept on the device through the save store.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "framework/save/json_save_data.h"

namespace KQ::Network {

/// Stored as {"uuid":…,"userId":…,"password":…} under the save store's key of its type name.
/// The password is a secret: never log it. Main thread only.
class NetworkSaveData : public JsonSaveData<NetworkSaveData> {
 public:
  /// Names the store slot.
  static constexpr std::string_view FullTypeName = "KQ.Network.NetworkSaveData";
  /// The stored fields, in stored order.
  static constexpr auto Fields() {
    return std::tuple{Field("uuid", &NetworkSaveData::uuid_), Field("userId", &NetworkSaveData::userId_),
                      Field("password", &NetworkSaveData::password_)};
  }

  /// A record without device id or account.
  NetworkSaveData() = default;

  /// The device id, given once at the first start.
  const std::string& UUID() const { return uuid_; }
  void SetUUID(std::string uuid) { uuid_ = std::move(uuid); }
  /// The account the server handed out.
  const std::string& UserId() const { return userId_; }
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string password) { password_ = std::move(password); }
  /// True when the device holds an account: user id and password both non-empty.
  bool IsEntry() const { return !userId_.empty() && !password_.empty(); }

 private:
  std::string uuid_;
  std::string userId_;
  std::string password_;
};

}  // namespace KQ::Network

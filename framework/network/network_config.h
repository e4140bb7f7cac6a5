// The server client's configuration asset "KQ.Network.Config": the environment in use, its host,
// scheme and initial shared key, and the time-out and retry settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "framework/core/config_asset.h"
#include "framework/network/network_type.h"

namespace KQ::Network {

/// Read-only after loading, apart from the cached entry of the environment in use. Asset fields:
/// isConnectServer, networkType, settingList (entries: networkType, protocolType, hostName,
/// initialSharedKey), timeoutSeconds, retryCount; enumerations as numbers or member names.
/// Main thread only.
class NetworkConfig : public ConfigAsset<NetworkConfig> {
 public:
  static constexpr std::string_view ConfigName = "KQ.Network.Config";
  /// A non-empty value of this environment variable replaces the initial shared key of the
  /// environment in use, so builds need not carry the key in their content.
  static constexpr const char* InitialSharedKeyEnvironmentVariable = "VORN_NETWORK_INITIAL_SHARED_KEY";

  /// One environment's entry of settingList.
  class NetworkTypeSettings {
   public:
    NetworkTypeSettings() = default;
    NetworkTypeSettings(Network::NetworkType networkType, Network::ProtocolType protocolType, std::string hostName,
                        std::string initialSharedKey)
        : networkType_(networkType),
          protocolType_(protocolType),
          hostName_(std::move(hostName)),
          initialSharedKey_(std::move(initialSharedKey)) {}
    Network::NetworkType NetworkType() const { return networkType_; }
    Network::ProtocolType ProtocolType() const { return protocolType_; }
    /// Host and optional port of the game server.
    const std::string& HostName() const { return hostName_; }
    /// The key used before the server hands out one (at least 32 characters). A secret: never log it.
    const std::string& InitialSharedKey() const { return initialSharedKey_; }

   private:
    Network::NetworkType networkType_ = Network::NetworkType::VM;
    Network::ProtocolType protocolType_ = Network::ProtocolType::Http;
    std::string hostName_;
    std::string initialSharedKey_;
  };

  /// The values of a newly made asset: connect on, environment VM, no entries, no time-out, no retry.
  NetworkConfig() = default;
  /// An asset made in code (tests, tools).
  NetworkConfig(bool isConnectServer, Network::NetworkType type, std::vector<NetworkTypeSettings> settingList,
                float timeoutSeconds, int32_t retryCount);

  /// The asset from the built-in resource folder, or an error saying that it is missing.
  static engine::Result<std::shared_ptr<const NetworkConfig>> Load();

  /// False makes every command succeed at once without traffic.
  bool IsConnectServer() const { return isConnectServer_; }
  /// The environment in use.
  Network::NetworkType Type() const { return networkType_; }
  /// Seconds allowed for one exchange.
  float TimeoutSeconds() const { return timeoutSeconds_; }
  /// How often a warning-level failure is retried.
  int32_t RetryCount() const { return retryCount_; }

  /// The first entry for Type(), cached; null (not cached) while there is none.
  const NetworkTypeSettings* CurrentNetworkSettings() const;
  /// Forgets the cached entry, so the next read searches again.
  void Initialize() const { currentSettingList_ = kNoEntry; }

  /// The fields of CurrentNetworkSettings(); an error names the environment that has no entry.
  engine::Result<Network::ProtocolType> ProtocolType() const;
  engine::Result<std::string> HostName() const;
  /// The entry's key, or the environment variable's value when set. A secret: never log it.
  engine::Result<std::string> InitialSharedKey() const;
  /// "{protocol member name}://{host}/", e.g. "Http://127.0.0.1:8080/". A host holding "/", "?",
  /// "#", "@", white space or a control character is refused: it would change what the URL means.
  engine::Result<std::string> InitialApiUrl() const;

  /// The platform number of this build: Others on the desktop.
  static Network::PlatformType Platform();
  /// The device model text, cut before its first "." and without spaces.
  static std::string Device();
  /// The rule of Device() over any model text.
  static std::string DeviceFromModel(std::string_view model);
  /// The host check of InitialApiUrl(): empty when the host is usable, else why not.
  static std::string HostNameProblem(std::string_view host);

  /// Fills the fields from the asset's JSON (used by Instance).
  void Read(ConfigFields& fields);

 private:
  engine::Result<const NetworkTypeSettings*> RequireSettings() const;

  bool isConnectServer_ = true;
  Network::NetworkType networkType_ = Network::NetworkType::VM;
  std::vector<NetworkTypeSettings> settingList_;
  float timeoutSeconds_ = 0.0f;
  int32_t retryCount_ = 0;
  // Index of the cached entry (an index, so copies of the asset stay right).
  static constexpr size_t kNoEntry = static_cast<size_t>(-1);
  mutable size_t currentSettingList_ = kNoEntry;
};

}  // namespace KQ::Network

// NetworkConfig: reading the asset, the environment's entry, the URL and the device fields.
#include "framework/network/network_config.h"

#include <cstdlib>

#include "platform/device/device_model.h"

namespace KQ::Network {
namespace {

// Enumerations as the editor writes them (numbers) or as people write them (member names).
template <class E>
E ReadEnum(ConfigFields& fields, const std::string& name, E def) {
  if (fields.Kind(name) == engine::FieldKind::String) {
    if (auto member = EnumFromName<E>(fields.String(name))) return *member;
    fields.Fail(name, "not a member name of the enumeration");
    return def;
  }
  const auto value = static_cast<E>(fields.Int(name, static_cast<int>(def)));
  if (IsEnumMember(value)) return value;
  fields.Fail(name, "not a member of the enumeration");
  return def;
}

}  // namespace

NetworkConfig::NetworkConfig(bool isConnectServer, Network::NetworkType type,
                             std::vector<NetworkTypeSettings> settingList, float timeoutSeconds, int32_t retryCount)
    : isConnectServer_(isConnectServer),
      networkType_(type),
      settingList_(std::move(settingList)),
      timeoutSeconds_(timeoutSeconds),
      retryCount_(retryCount) {}

engine::Result<std::shared_ptr<const NetworkConfig>> NetworkConfig::Load() {
  auto config = Instance();
  if (!config) return engine::Error{"the network configuration " + std::string(ConfigName) + " is missing"};
  return config;
}

const NetworkConfig::NetworkTypeSettings* NetworkConfig::CurrentNetworkSettings() const {
  if (currentSettingList_ == kNoEntry) {
    for (size_t i = 0; i < settingList_.size(); ++i) {
      if (settingList_[i].NetworkType() == networkType_) {
        currentSettingList_ = i;
        break;
      }
    }
  }
  return currentSettingList_ == kNoEntry ? nullptr : &settingList_[currentSettingList_];
}

engine::Result<const NetworkConfig::NetworkTypeSettings*> NetworkConfig::RequireSettings() const {
  if (const NetworkTypeSettings* entry = CurrentNetworkSettings()) return entry;
  return engine::Error{std::string(ConfigName) + " has no entry for the environment " + EnumName(networkType_)};
}

engine::Result<Network::ProtocolType> NetworkConfig::ProtocolType() const {
  auto entry = RequireSettings();
  if (!entry) return entry.GetError();
  return (*entry)->ProtocolType();
}

engine::Result<std::string> NetworkConfig::HostName() const {
  auto entry = RequireSettings();
  if (!entry) return entry.GetError();
  return (*entry)->HostName();
}

engine::Result<std::string> NetworkConfig::InitialSharedKey() const {
  auto entry = RequireSettings();
  if (!entry) return entry.GetError();
  if (const char* key = std::getenv(InitialSharedKeyEnvironmentVariable); key != nullptr && *key != '\0')
    return std::string(key);
  return (*entry)->InitialSharedKey();
}

engine::Result<std::string> NetworkConfig::InitialApiUrl() const {
  auto entry = RequireSettings();
  if (!entry) return entry.GetError();
  const std::string& host = (*entry)->HostName();
  if (std::string problem = HostNameProblem(host); !problem.empty())
    return engine::Error{std::string(ConfigName) + ": hostName of " + EnumName(networkType_) + " " + problem};
  return EnumName((*entry)->ProtocolType()) + "://" + host + "/";
}

std::string NetworkConfig::HostNameProblem(std::string_view host) {
  if (host.empty()) return "is empty";
  for (const char c : host) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "holds a control character";
    if (c == ' ') return "holds white space";
    if (c == '/' || c == '?' || c == '#' || c == '@') return std::string("holds '") + c + "'";
  }
  return {};
}

Network::PlatformType NetworkConfig::Platform() { return Network::PlatformType::Others; }

std::string NetworkConfig::Device() { return DeviceFromModel(platform::DeviceModelName()); }

std::string NetworkConfig::DeviceFromModel(std::string_view model) {
  std::string device;
  for (const char c : model.substr(0, model.find('.')))
    if (c != ' ') device += c;
  return device;
}

void NetworkConfig::Read(ConfigFields& fields) {
  isConnectServer_ = fields.Bool("isConnectServer", true);
  networkType_ = ReadEnum(fields, "networkType", Network::NetworkType::VM);
  settingList_.clear();
  for (ConfigFields& entry : fields.Children("settingList")) {
    const auto type = ReadEnum(entry, "networkType", Network::NetworkType::VM);
    const auto protocol = ReadEnum(entry, "protocolType", Network::ProtocolType::Http);
    std::string host = entry.String("hostName");
    std::string key = entry.String("initialSharedKey");
    entry.ReportUnread();
    settingList_.emplace_back(type, protocol, std::move(host), std::move(key));
  }
  timeoutSeconds_ = fields.Float("timeoutSeconds", 0.0f);
  retryCount_ = fields.Int("retryCount", 0);
  currentSettingList_ = kNoEntry;
}

}  // namespace KQ::Network

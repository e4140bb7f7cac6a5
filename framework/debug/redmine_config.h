// The issue tracker's address and project: the configuration asset "KQ.Redmine.Config".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "framework/core/config_fields.h"

namespace KQ::Redmine {

/// Asset fields: protocol ("https"), hostName, projectId (1). Not cached: every Load reads the
/// asset again. Main thread only.
class RedmineConfig {
 public:
  static constexpr std::string_view ConfigName = "KQ.Redmine.Config";

  /// The values of a newly made asset.
  RedmineConfig() = default;
  RedmineConfig(std::string protocol, std::string hostName, int projectId)
      : protocol_(std::move(protocol)), hostName_(std::move(hostName)), projectId_(projectId) {}

  /// `<resources>/KQ.Redmine.Config.json`, read now; null when missing or not a JSON object.
  static std::shared_ptr<const RedmineConfig> Load();
  /// The same fields from a JSON file of the asset's shape (a tool's --config).
  static engine::Result<std::shared_ptr<const RedmineConfig>> LoadFile(const std::filesystem::path& file);

  const std::string& Protocol() const { return protocol_; }
  const std::string& HostName() const { return hostName_; }
  int ProjectId() const { return projectId_; }

  void Read(ConfigFields& fields);

 private:
  std::string protocol_ = "https";
  std::string hostName_ = "tracker.example.invalid";
  int projectId_ = 1;
};

}  // namespace KQ::Redmine

// What the installed application says about itself.
#pragma once

#include <string>

namespace platform {

/// The application's own package data. Implementations: BuildAppInfo (the version this program
/// was built as) and FixedAppInfo (a version a test chooses). Main thread only.
class AppInfo {
 public:
  virtual ~AppInfo() = default;
  /// The version name shown to players and sent to servers, such as "1.0.0".
  virtual std::string VersionName() const = 0;
};

/// The version from the build: the project version the program was compiled with.
class BuildAppInfo final : public AppInfo {
 public:
  std::string VersionName() const override;
  /// The compiled-in project version.
  static std::string BuildVersionName();
};

/// A version name chosen by its maker (tests, tools).
class FixedAppInfo final : public AppInfo {
 public:
  explicit FixedAppInfo(std::string versionName) : versionName_(std::move(versionName)) {}
  std::string VersionName() const override { return versionName_; }

 private:
  std::string versionName_;
};

}  // namespace platform

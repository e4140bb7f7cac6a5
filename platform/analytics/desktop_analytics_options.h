// Settings shared by the desktop analytics services: where they write and where they upload.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

/// Chosen by the program at boot (the collector URL from $VORN_ANALYTICS_URL); tests shorten
/// the times.
struct DesktopAnalyticsOptions {
  /// Environment variable the program reads the collector URL from.
  static constexpr const char* kUploadUrlVariable = "VORN_ANALYTICS_URL";

  /// The data folder; the services write under its "analytics/" folder. Empty = the engine's
  /// persistent data folder at the time the service is made.
  std::filesystem::path dataDir;
  /// Collector URL (http or https); empty = the files only.
  std::string uploadUrl;
  std::chrono::milliseconds syncInterval{1000};
  std::chrono::milliseconds requestTimeout{5000};
  /// The last delivery attempt at exit; with the wind-down the exit stays within a second.
  std::chrono::milliseconds exitBudget{850};
  std::chrono::milliseconds backoffFirst{1000};
  std::chrono::milliseconds backoffMax{60000};
};

}  // namespace platform

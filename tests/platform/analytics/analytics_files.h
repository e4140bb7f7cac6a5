// Reading the analytics files back, and waiting for a worker to get somewhere.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/desktop_analytics_options.h"

namespace testing_support {

/// Desktop options writing under dir, without a collector.
inline platform::DesktopAnalyticsOptions InFolder(const std::filesystem::path& dir) {
  platform::DesktopAnalyticsOptions options;
  options.dataDir = dir;
  return options;
}

/// The lines of a JSON-lines file parsed; *torn counts lines that are no JSON.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file, int* torn = nullptr) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  if (torn) *torn = 0;
  while (std::getline(in, line)) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded()) {
      if (torn) ++*torn;
      continue;
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

/// Polls until done() (a worker thread's progress); false when it did not happen in `limit`.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testing_support

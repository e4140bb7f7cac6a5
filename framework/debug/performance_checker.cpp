// PerformanceChecker: prefix match, first number, highest level earned.
#include "framework/debug/performance_checker.h"

#include <charconv>
#include <cstdlib>
#include <regex>

#include "engine/core/log.h"
#include "framework/core/basic_config.h"

namespace KQ {

PerformanceLevel PerformanceChecker::GetSpec() {
  const auto config = BasicConfig::Instance();
  if (!config) return PerformanceLevel::Low;
  return CheckGpu(GraphicsDeviceName(), config->AndroidGpuList());
}

PerformanceLevel PerformanceChecker::CheckGpu(const std::string& deviceName, const std::vector<GpuData>& gpuList) {
  if (!BasicConfig::Instance()) return PerformanceLevel::Low;
  PerformanceLevel result = PerformanceLevel::Low;
  for (const GpuData& gpu : gpuList) {
    bool matches = false;
    try {
      matches = std::regex_search(deviceName, std::regex("^" + gpu.gpuName), std::regex_constants::match_continuous);
    } catch (const std::regex_error& error) {
      engine::Log::Error(std::string(BasicConfig::ConfigName) + ": gpuName '" + gpu.gpuName +
                         "' is no valid regular expression; the entry is skipped (" + error.what() + ")");
      continue;
    }
    if (!matches) continue;
    const size_t start = deviceName.find_first_of("0123456789");
    if (start == std::string::npos) return PerformanceLevel::Low;
    size_t end = deviceName.find_first_not_of("0123456789", start);
    if (end == std::string::npos) end = deviceName.size();
    int32_t number = 0;
    auto [p, ec] = std::from_chars(deviceName.data() + start, deviceName.data() + end, number);
    if (ec != std::errc() || p != deviceName.data() + end) return PerformanceLevel::Low;
    if (number >= gpu.modelNumber && gpu.level > result) result = gpu.level;
  }
  return result;
}

std::string PerformanceChecker::GraphicsDeviceName() {
  const char* name = std::getenv("VORN_GPU_NAME");
  return name ? std::string(name) : std::string();
}

}  // namespace KQ

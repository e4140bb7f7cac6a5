// BasicConfig: reading the asset and the hash-key override.
#include "framework/core/basic_config.h"

#include <cstdlib>

#include "engine/core/engine_reset.h"

namespace KQ {
namespace {

std::vector<GpuData> ReadGpuList(ConfigFields& fields, const std::string& name) {
  std::vector<GpuData> list;
  for (ConfigFields& entry : fields.Children(name)) {
    GpuData gpu;
    const int32_t level = entry.Int("level", 0);
    if (level < 0 || level > 2)
      entry.Fail("level", "expected 0 (Low), 1 (Medium) or 2 (High)");
    else
      gpu.level = static_cast<PerformanceLevel>(level);
    gpu.gpuName = entry.String("gpuName");
    gpu.modelNumber = entry.Int("modelNumber", 0);
    entry.ReportUnread();
    list.push_back(std::move(gpu));
  }
  return list;
}

// A new content folder may carry another switch: forget the cached one.
[[maybe_unused]] const bool kDebugStateReset = [] {
  engine::EngineReset::Register("KQ.BasicConfig.debugMode",
                                [] { BasicConfig::ForceDebugMode(BasicConfig::IsDebugModeForced()); });
  return true;
}();

}  // namespace

bool BasicConfig::ResolveDebugMode() {
  if (forcedDebugMode_.load(std::memory_order_relaxed)) {
    debugState_.store(1, std::memory_order_relaxed);
    return true;
  }
  const auto config = Instance();
  // Without an asset nothing is cached: it may appear later and is looked for again.
  if (!config) return false;
  debugState_.store(config->isDebugMode_ ? 1 : 0, std::memory_order_relaxed);
  return config->isDebugMode_;
}

void BasicConfig::ForceDebugMode(bool on) {
  forcedDebugMode_.store(on, std::memory_order_relaxed);
  debugState_.store(on ? 1 : -1, std::memory_order_relaxed);
}

void BasicConfig::Read(ConfigFields& fields) {
  iOSGpuList_ = ReadGpuList(fields, "iOSGpuList");
  androidGpuList_ = ReadGpuList(fields, "androidGpuList");
  isProduction_ = fields.Bool("isProduction", false);
  isSandBox_ = fields.Bool("isSandBox", false);
  isDebugMode_ = fields.Bool("isDebugMode", false);
  buildVersion_ = fields.String("buildVersion");
  encryptHashKey_ = fields.String("encryptHashKey");
  buildNumber_ = fields.String("buildNumber");
  if (const char* key = std::getenv(HashKeyEnvironmentVariable); key != nullptr && *key != '\0') encryptHashKey_ = key;
  // A freshly loaded asset is the live one from now on.
  debugState_.store(IsDebugMode() ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace KQ

// BasicConfig: reading the asset and the hash-key override.
#include "framework/core/basic_config.h"

#include <cstdlib>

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

}  // namespace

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
}

}  // namespace KQ

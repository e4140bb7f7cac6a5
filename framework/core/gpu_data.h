// One entry of the configured graphics-chip lists that rate a device's performance.
#pragma once

#include <cstdint>
#include <string>

namespace KQ {

/// Performance class a graphics chip earns (32-bit values as stored).
enum class PerformanceLevel : int32_t { Low = 0, Medium = 1, High = 2 };

/// A chip-name prefix and the lowest model number that earns `level`.
struct GpuData {
  PerformanceLevel level = PerformanceLevel::Low;
  /// Start of a graphics device name, used as a regular-expression prefix.
  std::string gpuName;
  int32_t modelNumber = 0;

  friend bool operator==(const GpuData&, const GpuData&) = default;
};

}  // namespace KQ

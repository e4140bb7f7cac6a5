// Rates the device's graphics chip as low, medium or high from the configured chip lists.
#pragma once

#include <string>
#include <vector>

#include "framework/core/gpu_data.h"

namespace KQ {

/// Pure rating rules over KQ.Basic.Config's chip lists. Main thread (reads the configuration).
class PerformanceChecker {
 public:
  /// CheckGpu(GraphicsDeviceName(), the configuration's androidGpuList).
  static PerformanceLevel GetSpec();
  /// Low without a configuration; else the highest level of an entry whose name prefix (a regular
  /// expression) starts deviceName and whose modelNumber is at most the first number in
  /// deviceName. A name without digits, or whose first number does not fit 32 bits, rates Low at
  /// once. An entry whose prefix is no valid expression is skipped with an error line.
  static PerformanceLevel CheckGpu(const std::string& deviceName, const std::vector<GpuData>& gpuList);
  /// The graphics chip name the system reports. The desktop has no phone chip to name: it is
  /// $VORN_GPU_NAME when set (to try the rating), else empty.
  static std::string GraphicsDeviceName();
};

}  // namespace KQ

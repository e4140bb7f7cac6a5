// The framework's build settings asset "KQ.Basic.Config": debug switch, build labels, save key.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config_asset.h"
#include "framework/core/gpu_data.h"

namespace KQ {

/// Read-only after loading; obtain it through Instance() (null when the asset is missing).
/// Asset fields: iOSGpuList, androidGpuList, isProduction, isSandBox, isDebugMode, buildVersion,
/// encryptHashKey, buildNumber.
class BasicConfig : public ConfigAsset<BasicConfig> {
 public:
  static constexpr std::string_view ConfigName = "KQ.Basic.Config";
  /// A non-empty value of this environment variable replaces encryptHashKey when the asset loads,
  /// so release builds need not carry their key in the content.
  static constexpr const char* HashKeyEnvironmentVariable = "VORN_ENCRYPT_HASH_KEY";

  /// The values of a newly made asset.
  BasicConfig() = default;

  const std::vector<GpuData>& IOSGpuList() const { return iOSGpuList_; }
  const std::vector<GpuData>& AndroidGpuList() const { return androidGpuList_; }
  /// Marks a production build; nothing reads it.
  bool IsProduction() const { return isProduction_; }
  /// Marks a build against sandbox services; nothing reads it.
  bool IsSandBox() const { return isSandBox_; }
  /// The debug switch of the whole system: the asset's value, or true while ForceDebugMode is on.
  bool IsDebugMode() const { return isDebugMode_ || forcedDebugMode_.load(std::memory_order_relaxed); }

  /// The same switch for hot paths and callers without the asset at hand: after the first call
  /// it costs one relaxed load. False while the asset is missing (unless forced). The first call
  /// after a reset must be on the main thread; later calls may come from any thread.
  static bool IsDebugModeActive() {
    const int state = debugState_.load(std::memory_order_relaxed);
    return state >= 0 ? state == 1 : ResolveDebugMode();
  }
  /// The `--debug` option: on forces debug mode whatever the asset says; off gives the asset its
  /// say again. A process setting, not cleared by the engine reset. Main thread.
  static void ForceDebugMode(bool on);
  static bool IsDebugModeForced() { return forcedDebugMode_.load(std::memory_order_relaxed); }
  /// Version text of the build; empty when unset.
  const std::string& BuildVersion() const { return buildVersion_; }
  /// Key text of the save store (its first 16 characters are the key); empty when unset.
  /// A secret: never log it.
  const std::string& EncryptHashKey() const { return encryptHashKey_; }
  /// Build number shown by the debug version label.
  const std::string& BuildNumber() const { return buildNumber_; }

  /// Fills the fields from the asset's JSON, then applies the environment override (used by Instance).
  void Read(ConfigFields& fields);

 private:
  static bool ResolveDebugMode();
  // -1 unknown, 0 off, 1 on; cleared by the engine reset and refreshed whenever an asset loads.
  static inline std::atomic<int> debugState_{-1};
  static inline std::atomic<bool> forcedDebugMode_{false};

  std::vector<GpuData> iOSGpuList_;
  std::vector<GpuData> androidGpuList_;
  bool isProduction_ = false;
  bool isSandBox_ = false;
  bool isDebugMode_ = false;
  std::string buildVersion_;
  std::string encryptHashKey_;
  std::string buildNumber_;
};

}  // namespace KQ

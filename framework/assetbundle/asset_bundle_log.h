// The asset-bundle system's own debug log and its fixed line formats.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/debug/kq_debug.h"
#include "framework/debug/log_text.h"

namespace KQ::AssetBundle {

/// One KQDebug log named "KQ.AssetBundle.AssetBundleLog", shown in the log viewer, made on first
/// use. Like every KQDebug log it collects nothing outside debug mode. Main thread only.
class AssetBundleLog {
 public:
  static constexpr std::string_view kLogName = "KQ.AssetBundle.AssetBundleLog";

  static KQDebug& Debug();
  /// The log's Output(), or "" while it does not exist.
  static std::string Output();

  template <class T>
  static void Add(const T& log) {
    Debug().AddLog(log);
  }
  template <class... Args>
  static void Format(std::string_view format, const Args&... logs) {
    Debug().AddLogFormat(format, logs...);
  }
  /// "Load Succeeded: b - a", "Load Cached: b - a", "Load Succeeded: b", "Load cached: b".
  static void Succeeded(const std::string& assetBundleName, const std::string& assetName, bool isAlreadyLoaded);
  /// "<color=red>error: b - a</color>" (or without " - a" when assetName is empty).
  static void Error(const std::string& error, const std::string& assetBundleName, const std::string& assetName);
  template <class T>
  static void Error(const T& log) {
    Debug().AddLog("<color=red>" + LogText(log) + "</color>");
  }
  static void AddLine();
  template <class T>
  static void LogKey(const std::string& key, const T& log) {
    Debug().AddKey(key, log);
  }
  /// Forgets the log; the next call makes a new one.
  static void Clear();
};

}  // namespace KQ::AssetBundle

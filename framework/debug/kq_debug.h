// The framework's in-game debug log: named logs of text lines and key-value entries, collected
// only in debug mode.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/basic_config.h"
#include "framework/debug/log_text.h"

namespace KQ {

/// One named log. Outside debug mode every logging call returns after one check of the debug
/// flag and collects nothing. Logging is meant for the main thread; a mutex per log makes it safe
/// from a worker too (the analytics completion logs from one), so readers get snapshots.
class KQDebug {
 public:
  /// Name of the shared basic log.
  static constexpr std::string_view kBasicLogName = "BasicLog";
  /// Length of a separator line ("-") and of the section rule ("=") in Output().
  static constexpr std::size_t kRuleLength = 57;

  /// Empty log named logName. In debug mode with isShowGUI, makes sure the log viewer exists and
  /// registers this log with it (main thread then).
  KQDebug(std::string logName, bool isShowGUI);
  /// Leaves the viewer's list, if it is in it. Main thread.
  ~KQDebug();
  KQDebug(const KQDebug&) = delete;
  KQDebug& operator=(const KQDebug&) = delete;

  /// Debug mode of the framework configuration; one relaxed load once resolved.
  static bool IsActiveLog() { return BasicConfig::IsDebugModeActive(); }
  /// The shared basic log "BasicLog", made on first use and kept for the whole run.
  static KQDebug& basicLogObject();
  /// In debug mode, shows the basic log in the log viewer (making the viewer when missing), so
  /// the edge swipe opens it whether or not any other shown log exists. Main thread; call it
  /// once the engine runs (the game does at load).
  static void ShowBasicLog();

  // The basic log, each a no-op unless IsActiveLog().
  template <class T>
  static void Log(const T& log) {
    if (IsActiveLog()) basicLogObject().Append(LogText(log));
  }
  template <class T>
  static void LogWarning(const T& log) {
    if (IsActiveLog()) basicLogObject().Append(WarningLine(LogText(log)));
  }
  template <class T>
  static void LogError(const T& log) {
    if (IsActiveLog()) basicLogObject().Append(ErrorLine(LogText(log)));
  }
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) basicLogObject().Append(FormatLog(format, logs...));
  }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) basicLogObject().Append(WarningLine(FormatLog(format, logs...)));
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) basicLogObject().Append(ErrorLine(FormatLog(format, logs...)));
  }
  template <class T>
  static void LogKey(const std::string& key, const T& log) {
    if (IsActiveLog()) basicLogObject().SetKey(key, LogText(log));
  }
  /// Writes the basic log's lines to path (appended when isAdditive) in debug mode; on a phone
  /// this does nothing. I/O failures are logged to the engine log, never thrown.
  static void WriteLogsToFile(const std::filesystem::path& path, bool isAdditive);

  // This log, each a no-op unless IsActiveLog().
  template <class T>
  void AddLog(const T& log) {
    if (IsActiveLog()) Append(LogText(log));
  }
  template <class T>
  void AddLogWarning(const T& log) {
    if (IsActiveLog()) Append(WarningLine(LogText(log)));
  }
  template <class T>
  void AddLogError(const T& log) {
    if (IsActiveLog()) Append(ErrorLine(LogText(log)));
  }
  template <class... Args>
  void AddLogFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) Append(FormatLog(format, logs...));
  }
  template <class... Args>
  void AddLogWarningFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) Append(WarningLine(FormatLog(format, logs...)));
  }
  template <class... Args>
  void AddLogErrorFormat(std::string_view format, const Args&... logs) {
    if (IsActiveLog()) Append(ErrorLine(FormatLog(format, logs...)));
  }
  template <class T>
  void AddKey(const std::string& key, const T& log) {
    if (IsActiveLog()) SetKey(key, LogText(log));
  }
  /// A separator line of 57 "-".
  void AddLine();
  /// Empties lines and entries, in any mode.
  void Clear();

  const std::string& LogName() const { return logName_; }
  /// A copy of the lines, oldest first.
  std::deque<std::string> Logs() const;
  /// A copy of the key-value entries in the order their keys were first written.
  std::vector<std::pair<std::string, std::string>> KeyLogs() const;
  /// All lines joined with "\n".
  std::string LogString() const;
  /// What the viewer shows: "LogName: <name>\n", then the entries and the lines, each section
  /// under a rule of 57 "=".
  std::string Output() const;

  /// "<color=yellow>text</color>" and "<color=red>text</color>".
  static std::string WarningLine(const std::string& text);
  static std::string ErrorLine(const std::string& text);

 private:
  friend class LogViewer;
  void Append(std::string line);
  void SetKey(const std::string& key, std::string value);

  const std::string logName_;
  mutable std::mutex mutex_;
  std::deque<std::string> logs_;
  std::vector<std::pair<std::string, std::string>> keyLogs_;
  // Set while the viewer lists this log (main thread only).
  bool inViewer_ = false;
};

}  // namespace KQ

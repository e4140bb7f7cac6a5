// The server client's per-command debug logs: one KQDebug log per executed command, kept in order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/debug/kq_debug.h"

namespace KQ::Network {

class CommandBase;

/// All static; main thread only. Logs are made only in debug mode (the framework's
/// IsDebugMode), so outside it the list never grows and every writing call does nothing. Every
/// writing call also does nothing while no log is current.
class NetworkLog {
 public:
  NetworkLog() = delete;

  /// In debug mode: a new log named by the command's ApiName, not shown in the log viewer,
  /// made current and appended to the list.
  static void Start(const CommandBase& command);
  /// A plain line in the current log.
  template <class T>
  static void Add(const T& log) {
    if (KQDebug* current = Current()) current->AddLog(log);
  }
  /// A "{0}"-formatted line in the current log.
  template <class... Args>
  static void Format(std::string_view format, const Args&... logs) {
    if (KQDebug* current = Current()) current->AddLogFormat(format, logs...);
  }
  /// The separator line in the current log.
  static void AddLine();
  /// An error line in the current log.
  template <class T>
  static void Error(const T& log) {
    if (KQDebug* current = Current()) current->AddLogError(log);
  }

  /// The names of all logs, in order.
  static std::vector<std::string> LogIndexes();
  /// Each log's Output() followed by a line break, concatenated.
  static std::string Output();
  /// The LogString() of the first log named logName; empty when there is none.
  static std::string GetLog(std::string_view logName);
  /// Empties the list; no log is current afterwards.
  static void Clear();
  /// Does nothing: these logs never reach files.
  static void WriteLogsToFile(const std::string& path, bool isAdditive = false);

  /// The log being written, or null.
  static KQDebug* Current();
};

}  // namespace KQ::Network

// The engine log: leveled lines to stderr and to any number of sinks (tests capture them).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// A value as it goes into a message: at most limit bytes (cut at a character boundary), followed by
/// "... (N more bytes)" when longer, so a huge name or text cannot flood the log. Any thread.
std::string Clipped(std::string_view value, size_t limit = 200);

/// Longest line Log writes; longer lines are cut by Clipped (values should be clipped first).
inline constexpr size_t kMaxLogLineBytes = 4000;

/// Name of a level as it appears in front of a line on stderr ("INFO", "WARN", "ERROR", "EXCEPTION").
const char* LogLevelName(LogLevel level);

/// Process-wide log. Main thread by convention, but safe to call from any thread (a mutex guards it).
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Adds a sink that sees every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  /// Lines below this level are not written to stderr (sinks still see them).
  static void SetStderrLevel(LogLevel level);
  /// Turns the stderr copy off entirely (tests that expect errors keep their output readable).
  static void SetStderrEnabled(bool enabled);
};

}  // namespace engine

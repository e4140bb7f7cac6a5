// Collects engine log lines during a test so it can assert on them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

/// Captures every log line while alive; silences stderr unless VORN_TEST_LOG is set.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  /// True when some line at or above level contains needle.
  bool Contains(const std::string& needle, engine::LogLevel atLeast = engine::LogLevel::Info) const;
  int CountErrors() const;
  void Clear() { lines_.clear(); }

 private:
  int sink_;
  std::vector<Line> lines_;
};

}  // namespace testing_support

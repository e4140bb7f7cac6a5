// LogCapture implementation.
#include "tests/support/log_capture.h"

#include <cstdlib>

namespace testing_support {

LogCapture::LogCapture() {
  sink_ = engine::Log::AddSink([this](engine::LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
  if (!std::getenv("VORN_TEST_LOG")) engine::Log::SetStderrEnabled(false);
}

LogCapture::~LogCapture() {
  engine::Log::RemoveSink(sink_);
  engine::Log::SetStderrEnabled(true);
}

bool LogCapture::Contains(const std::string& needle, engine::LogLevel atLeast) const {
  for (auto& l : lines_)
    if (l.level >= atLeast && l.text.find(needle) != std::string::npos) return true;
  return false;
}

int LogCapture::CountErrors() const {
  int n = 0;
  for (auto& l : lines_)
    if (l.level >= engine::LogLevel::Error) ++n;
  return n;
}

}  // namespace testing_support

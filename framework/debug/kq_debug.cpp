// KQDebug: the lines, the entries and the viewer's text.
#include "framework/debug/kq_debug.h"

#include <fstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "framework/debug/log_viewer.h"

namespace KQ {

KQDebug::KQDebug(std::string logName, bool isShowGUI) : logName_(std::move(logName)) {
  if (isShowGUI && IsActiveLog()) LogViewer::CreateInstance()->Add(this);
}

KQDebug::~KQDebug() {
  if (!inViewer_) return;
  if (LogViewer* viewer = LogViewer::Live()) viewer->Remove(this);
}

KQDebug& KQDebug::basicLogObject() {
  // Never destroyed: logging from static teardown paths must still find it. It may be made first
  // on a worker (the analytics completion logs there), so it never touches the scene itself:
  // every viewer lists it first when it awakes.
  static KQDebug* basic = new KQDebug(std::string(kBasicLogName), false);
  return *basic;
}

void KQDebug::ShowBasicLog() {
  // The basic log may be made on a worker, so it cannot ask for the viewer itself; the viewer
  // lists it when it awakes.
  if (!IsActiveLog()) return;
  if (LogViewer* viewer = LogViewer::Live())
    viewer->Add(&basicLogObject());
  else
    LogViewer::CreateInstance();
}

std::string KQDebug::WarningLine(const std::string& text) { return "<color=yellow>" + text + "</color>"; }
std::string KQDebug::ErrorLine(const std::string& text) { return "<color=red>" + text + "</color>"; }

void KQDebug::Append(std::string line) {
  std::lock_guard lock(mutex_);
  logs_.push_back(std::move(line));
}

void KQDebug::SetKey(const std::string& key, std::string value) {
  std::lock_guard lock(mutex_);
  for (auto& entry : keyLogs_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  keyLogs_.emplace_back(key, std::move(value));
}

void KQDebug::AddLine() {
  if (IsActiveLog()) Append(std::string(kRuleLength, '-'));
}

void KQDebug::Clear() {
  std::lock_guard lock(mutex_);
  logs_.clear();
  keyLogs_.clear();
}

std::deque<std::string> KQDebug::Logs() const {
  std::lock_guard lock(mutex_);
  return logs_;
}

std::vector<std::pair<std::string, std::string>> KQDebug::KeyLogs() const {
  std::lock_guard lock(mutex_);
  return keyLogs_;
}

std::string KQDebug::LogString() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (size_t i = 0; i < logs_.size(); ++i) {
    if (i > 0) text += '\n';
    text += logs_[i];
  }
  return text;
}

std::string KQDebug::Output() const {
  std::string text = "LogName: " + logName_ + "\n";
  const std::string rule(kRuleLength, '=');
  std::lock_guard lock(mutex_);
  if (!keyLogs_.empty()) {
    text += rule + "\n";
    for (const auto& [key, value] : keyLogs_) text += key + ": " + value + "\n";
  }
  if (!logs_.empty()) {
    text += rule + "\n";
    for (size_t i = 0; i < logs_.size(); ++i) {
      if (i > 0) text += '\n';
      text += logs_[i];
    }
  }
  return text;
}

void KQDebug::WriteLogsToFile(const std::filesystem::path& path, bool isAdditive) {
  if (!IsActiveLog()) return;
  std::string text;
  std::error_code ec;
  if (isAdditive && std::filesystem::exists(path, ec)) {
    engine::Result<std::string> before = engine::ReadInputFile(path);
    if (!before) {
      engine::Log::Error("KQDebug: cannot add the logs to " + before.ErrorText());
      return;
    }
    text = std::move(*before);
  }
  text += basicLogObject().LogString() + '\n';
  // Appending is a rewrite through the safe writer: a planted link is never followed.
  if (const engine::Result<void> w = engine::WriteFileSafely(path, text); !w)
    engine::Log::Error("KQDebug: cannot write the logs to " + w.ErrorText());
}

}  // namespace KQ

// ScriptedAppAnalytics: scripted completion and recorded events.
#include "platform/analytics/scripted_app_analytics.h"

#include <sstream>
#include <stdexcept>

namespace platform {

ScriptedAppAnalytics::ScriptedAppAnalytics(Completion completion, DependencyStatus status)
    : completion_(completion), status_(status) {
  detail::RegisterWorker(this);
}

ScriptedAppAnalytics::~ScriptedAppAnalytics() {
  Join();
  detail::UnregisterWorker(this);
}

void ScriptedAppAnalytics::Join() {
  std::thread t;
  {
    std::lock_guard lock(mutex_);
    t.swap(thread_);
  }
  if (t.joinable()) t.join();
}

void ScriptedAppAnalytics::ThrowOnEvent(std::string name) {
  std::lock_guard lock(mutex_);
  throwOn_ = std::move(name);
}

bool ScriptedAppAnalytics::CompleteCheck() {
  std::function<void(DependencyStatus)> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(pending_);
  }
  if (!done) return false;
  done(status_);
  return true;
}

std::vector<std::string> ScriptedAppAnalytics::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void ScriptedAppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) {
  if (completion_ == Completion::Manual) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(onCompleted);
    return;
  }
  Join();
  std::lock_guard lock(mutex_);
  thread_ = std::thread([status = status_, onCompleted = std::move(onCompleted)] {
    if (onCompleted) onCompleted(status);
  });
}

void ScriptedAppAnalytics::Record(const std::string& name, std::string line) {
  std::lock_guard lock(mutex_);
  if (!throwOn_.empty() && throwOn_ == name) throw std::runtime_error("scripted app-analytics failure: " + name);
  calls_.push_back(std::move(line));
}

void ScriptedAppAnalytics::LogEvent(const std::string& name) { Record(name, name); }
void ScriptedAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                    const std::string& value) {
  Record(name, name + "|" + parameterName + "|" + value);
}
void ScriptedAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int32_t value) {
  Record(name, name + "|" + parameterName + "|" + std::to_string(value));
}
void ScriptedAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
  Record(name, name + "|" + parameterName + "|" + std::to_string(value) + "L");
}
void ScriptedAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  std::ostringstream text;
  text << value;
  Record(name, name + "|" + parameterName + "|" + text.str() + "d");
}

}  // namespace platform

// DesktopAppAnalytics: the dependency check on a worker, events as records.
#include "platform/analytics/desktop_app_analytics.h"

#include <unistd.h>

#include <exception>

#include "engine/core/log.h"
#include "platform/analytics/detail/event_spool.h"
#include "platform/analytics/detail/main_thread_inbox.h"
#include "platform/analytics/detail/spool_setup.h"

namespace platform {
namespace {

AnalyticsRecord Event(const std::string& name, const std::string& parameterName, AnalyticsValue value) {
  return AnalyticsRecord{std::chrono::system_clock::now(),
                         "event",
                         {{"name", name}, {"parameterName", parameterName}, {"parameterValue", std::move(value)}}};
}

}  // namespace

DesktopAppAnalytics::DesktopAppAnalytics(DesktopAnalyticsOptions options)
    : dataDir_(detail::DataDirOf(options)), inbox_(std::make_unique<detail::MainThreadInbox>()) {
  spool_ = std::make_unique<detail::EventSpool>(
      detail::MakeSpoolOptions(options, dataDir_, kServiceName, kFileName, *inbox_));
  detail::RegisterWorker(this);
}

DesktopAppAnalytics::~DesktopAppAnalytics() {
  Join();
  detail::UnregisterWorker(this);
  spool_.reset();
  inbox_.reset();
}

void DesktopAppAnalytics::Join() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threadsMutex_);
    threads.swap(checks_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

void DesktopAppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) {
  const std::filesystem::path folder = (dataDir_ / kFileName).parent_path();
  detail::MainThreadInbox* inbox = inbox_.get();
  std::lock_guard lock(threadsMutex_);
  checks_.emplace_back([folder, inbox, onCompleted = std::move(onCompleted)] {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const DependencyStatus status =
        !ec && ::access(folder.c_str(), W_OK) == 0 ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    if (!onCompleted) return;
    try {
      onCompleted(status);
    } catch (const std::exception& e) {
      // Nothing may escape a thread; the SDK would swallow it too.
      inbox->Post([text = std::string(e.what())] {
        engine::Log::Error(std::string(kServiceName) + ": the dependency-check completion threw: " + text);
      });
    } catch (...) {
      inbox->Post([] { engine::Log::Error(std::string(kServiceName) + ": the dependency-check completion threw"); });
    }
  });
}

void DesktopAppAnalytics::LogEvent(const std::string& name) {
  spool_->Enqueue(AnalyticsRecord{std::chrono::system_clock::now(), "event", {{"name", name}}});
}
void DesktopAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                   const std::string& value) {
  spool_->Enqueue(Event(name, parameterName, value));
}
void DesktopAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int32_t value) {
  spool_->Enqueue(Event(name, parameterName, int64_t{value}));
}
void DesktopAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
  spool_->Enqueue(Event(name, parameterName, value));
}
void DesktopAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  spool_->Enqueue(Event(name, parameterName, value));
}

bool DesktopAppAnalytics::Flush(std::chrono::milliseconds timeout) { return spool_->Flush(timeout); }

uint64_t DesktopAppAnalytics::DeliveredBytes() const { return spool_->DeliveredOffset(); }

}  // namespace platform

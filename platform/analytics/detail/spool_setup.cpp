// Spool options from the desktop options.
#include "platform/analytics/detail/spool_setup.h"

#include "engine/core/content_paths.h"
#include "platform/analytics/detail/session_id.h"

namespace platform::detail {

std::filesystem::path DataDirOf(const DesktopAnalyticsOptions& options) {
  return options.dataDir.empty() ? engine::ContentPaths::PersistentData() : options.dataDir;
}

SpoolOptions MakeSpoolOptions(const DesktopAnalyticsOptions& options, const std::filesystem::path& dataDir,
                              const std::string& service, const std::string& fileName, MainThreadInbox& inbox) {
  SpoolOptions spool;
  spool.file = dataDir / fileName;
  spool.service = service;
  spool.sessionId = RunSessionId();
  spool.uploadUrl = options.uploadUrl;
  spool.syncInterval = options.syncInterval;
  spool.requestTimeout = options.requestTimeout;
  spool.exitBudget = options.exitBudget;
  spool.backoffFirst = options.backoffFirst;
  spool.backoffMax = options.backoffMax;
  // The engine log is main-thread by convention (tests read its captured lines there).
  spool.onLog = [&inbox](engine::LogLevel level, const std::string& text) {
    inbox.Post([level, text] { engine::Log::Write(level, text); });
  };
  return spool;
}

}  // namespace platform::detail

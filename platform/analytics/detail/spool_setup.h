// Turning the desktop options into a spool for one service.
#pragma once

#include <memory>
#include <string>

#include "platform/analytics/desktop_analytics_options.h"
#include "platform/analytics/detail/event_spool.h"
#include "platform/analytics/detail/main_thread_inbox.h"

namespace platform::detail {

/// The data folder the options name (the engine's persistent folder when empty).
std::filesystem::path DataDirOf(const DesktopAnalyticsOptions& options);

/// A spool writing dataDir/fileName; its log lines reach the engine log through inbox.
SpoolOptions MakeSpoolOptions(const DesktopAnalyticsOptions& options, const std::filesystem::path& dataDir,
                              const std::string& service, const std::string& fileName, MainThreadInbox& inbox);

}  // namespace platform::detail

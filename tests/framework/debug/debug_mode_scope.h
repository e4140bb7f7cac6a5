// Puts the run in or out of debug mode for one test and the basic log back to empty.
#pragma once

#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"

namespace testing_support {

/// On: forced debug mode. Off: the asset decides (the repository's content has it off).
class DebugModeScope {
 public:
  explicit DebugModeScope(bool on) {
    KQ::BasicConfig::ForceDebugMode(on);
    KQ::KQDebug::basicLogObject().Clear();
  }
  ~DebugModeScope() {
    KQ::BasicConfig::ForceDebugMode(false);
    KQ::KQDebug::basicLogObject().Clear();
  }
  DebugModeScope(const DebugModeScope&) = delete;
  DebugModeScope& operator=(const DebugModeScope&) = delete;
};

}  // namespace testing_support

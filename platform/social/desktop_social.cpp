// DesktopSocial: a start that completes on the next frame, like the SDK's asynchronous one.
#include "platform/social/desktop_social.h"

#include "engine/core/log.h"
#include "engine/rx/frame_streams.h"

namespace platform {

DesktopSocial::~DesktopSocial() { pendingStart_.Dispose(); }

void DesktopSocial::Initialize(std::function<void()> onInitialized) {
  if (initialized_ || starting_) return;
  starting_ = true;
  pendingStart_ = engine::rx::EveryUpdate().First().Subscribe([this, onInitialized](int64_t) {
    starting_ = false;
    initialized_ = true;
    reports_.push_back("initialized");
    engine::Log::Info("Social: initialised");
    if (onInitialized) onInitialized();
  });
}

void DesktopSocial::ActivateApp() {
  if (!initialized_) {
    // The SDK refuses reports before it is up; so does its stand-in.
    engine::Log::Warning("Social: app activation reported before the SDK is initialised; ignored");
    return;
  }
  reports_.push_back("activateApp");
  engine::Log::Info("Social: app activation reported");
}

}  // namespace platform

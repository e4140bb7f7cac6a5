// The desktop social SDK: starts on the next frame and writes what the game reports to the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/rx/disposable.h"
#include "platform/social/social.h"

namespace platform {

/// Stands in for the phone's social SDK (initialise, app-activation report). Each report is a
/// line in the engine log ("Social: ...") and in Reports(). Main thread only.
class DesktopSocial final : public Social {
 public:
  DesktopSocial() = default;
  ~DesktopSocial() override;

  void Initialize(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;

  /// "initialized", "activateApp", ... in the order they happened.
  const std::vector<std::string>& Reports() const { return reports_; }

 private:
  bool initialized_ = false;
  bool starting_ = false;
  std::vector<std::string> reports_;
  engine::rx::Disposable pendingStart_;
};

}  // namespace platform

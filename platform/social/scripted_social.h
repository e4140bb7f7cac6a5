// A social-SDK test double: the start completes when the test says; calls are recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/social/social.h"

namespace platform {

/// Records "initialize", "initialized" and "activateApp". Main thread only.
class ScriptedSocial final : public Social {
 public:
  void Initialize(std::function<void()> onInitialized) override {
    calls_.push_back("initialize");
    pending_ = std::move(onInitialized);
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { calls_.push_back("activateApp"); }

  /// Completes a pending start; false when none is pending.
  bool CompleteInitialize() {
    if (!pending_) return false;
    auto done = std::move(pending_);
    pending_ = nullptr;
    initialized_ = true;
    calls_.push_back("initialized");
    done();
    return true;
  }
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  bool initialized_ = false;
  std::function<void()> pending_;
  std::vector<std::string> calls_;
};

}  // namespace platform

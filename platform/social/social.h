// The social SDK's contract as the game uses it: initialise, then report an app activation.
#pragma once

#include <functional>

namespace platform {

/// One social-SDK service, chosen at boot and handed to the game. Main thread only.
class Social {
 public:
  virtual ~Social() = default;

  /// Starts the SDK; onInitialized runs once it is up, on the main thread on a later frame
  /// (never inside this call), and never after the service is destroyed. A second call while
  /// starting or started changes nothing.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports that the app was activated (opened or brought to the front).
  virtual void ActivateApp() = 0;
};

}  // namespace platform

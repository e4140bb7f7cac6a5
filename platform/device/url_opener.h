// Opening a web address in the system's browser or store app.
#pragma once

#include <string>

namespace platform {

/// Hands a URL to the operating system. Implementations: DesktopUrlOpener (SDL_OpenURL) and
/// RecordingUrlOpener (keeps the addresses, opens nothing). Main thread only.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Asks the system to open `url`. False when the system refused it (logged by the opener).
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace platform

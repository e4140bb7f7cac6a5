// The desktop's clipboard through SDL.
#pragma once

#include "platform/device/clipboard.h"

namespace platform {

/// SDL's clipboard, which needs SDL's video subsystem (a window). Without one (headless runs)
/// it keeps the text in the process instead and says so once in the log. Main thread only.
class DesktopClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() override;

 private:
  bool UseSystem();
  std::string local_;
  bool warned_ = false;
};

}  // namespace platform

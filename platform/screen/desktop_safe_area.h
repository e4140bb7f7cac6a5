// The desktop's safe area: the window is the screen and the display; insets can simulate a phone.
#pragma once

#include "platform/screen/safe_area.h"

namespace platform {

/// Reads the live screen size every call. With no insets the whole window is safe and it is no
/// phone; with insets (the `--safe-area` option) it stands for a notched phone: the safe area is
/// the window minus the insets (clamped to the window), and the banner adds the bottom inset.
class DesktopSafeArea final : public SafeAreaProvider {
 public:
  explicit DesktopSafeArea(SafeAreaInsets insets = {}) : insets_(insets) {}
  glm::vec2 ScreenSize() const override;
  PixelRect SafeArea() const override;
  glm::vec2 DisplaySize() const override { return ScreenSize(); }
  bool AddsBottomInsetToBanner() const override { return insets_ != SafeAreaInsets{}; }
  const SafeAreaInsets& insets() const { return insets_; }

 private:
  SafeAreaInsets insets_;
};

}  // namespace platform

// A safe area given outright, for tests: any screen, any insets, phone or not.
#pragma once

#include "platform/screen/safe_area.h"

namespace platform {

/// Answers exactly what it was given; the display defaults to the screen's size.
class FixedSafeArea final : public SafeAreaProvider {
 public:
  FixedSafeArea(glm::vec2 screen, PixelRect safe, bool phone = false)
      : screen_(screen), safe_(safe), display_(screen), phone_(phone) {}
  FixedSafeArea(glm::vec2 screen, PixelRect safe, glm::vec2 display, bool phone)
      : screen_(screen), safe_(safe), display_(display), phone_(phone) {}
  glm::vec2 ScreenSize() const override { return screen_; }
  PixelRect SafeArea() const override { return safe_; }
  glm::vec2 DisplaySize() const override { return display_; }
  bool AddsBottomInsetToBanner() const override { return phone_; }

 private:
  glm::vec2 screen_;
  PixelRect safe_;
  glm::vec2 display_;
  bool phone_;
};

}  // namespace platform

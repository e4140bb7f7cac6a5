// The device's safe area: the part of the screen clear of notches, rounded corners and home bars.
#pragma once

#include <glm/glm.hpp>
#include <memory>

namespace platform {

/// A rectangle in screen pixels, origin bottom-left, y up (so `y` is the bottom inset).
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const PixelRect&) const = default;
};

/// Insets in pixels from each edge of the screen.
struct SafeAreaInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

/// What the screen-fitting components ask of the device. Main thread only.
class SafeAreaProvider {
 public:
  virtual ~SafeAreaProvider() = default;
  /// The screen (the game's drawable area) in pixels.
  virtual glm::vec2 ScreenSize() const = 0;
  /// The safe area within the screen, in pixels.
  virtual PixelRect SafeArea() const = 0;
  /// The first display's native size in pixels.
  virtual glm::vec2 DisplaySize() const = 0;
  /// True on a phone whose bottom inset the banner strip must add (a notched phone).
  virtual bool AddsBottomInsetToBanner() const = 0;

  /// Makes `provider` the one Current() returns (null: back to the default).
  static void Install(std::shared_ptr<SafeAreaProvider> provider);
  /// The installed provider; before any Install and after every engine reset, a desktop one
  /// without insets (the whole window is safe).
  static SafeAreaProvider& Current();
};

}  // namespace platform

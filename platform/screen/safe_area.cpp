// The installed safe-area provider and the desktop's.
#include "platform/screen/safe_area.h"

#include <algorithm>

#include "engine/core/engine_reset.h"
#include "engine/render/screen.h"
#include "platform/screen/desktop_safe_area.h"

namespace platform {
namespace {

std::shared_ptr<SafeAreaProvider>& Slot() {
  static std::shared_ptr<SafeAreaProvider> slot;
  static const bool registered = [] {
    engine::EngineReset::Register("platform.screen.safe_area", [] { Slot().reset(); });
    return true;
  }();
  (void)registered;
  return slot;
}

}  // namespace

void SafeAreaProvider::Install(std::shared_ptr<SafeAreaProvider> provider) { Slot() = std::move(provider); }

SafeAreaProvider& SafeAreaProvider::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_shared<DesktopSafeArea>();
  return *slot;
}

glm::vec2 DesktopSafeArea::ScreenSize() const {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

PixelRect DesktopSafeArea::SafeArea() const {
  const glm::vec2 screen = ScreenSize();
  // Insets wider than the window leave an empty area at the clamped edge, never a negative one.
  const float left = std::clamp(static_cast<float>(insets_.left), 0.0f, screen.x);
  const float bottom = std::clamp(static_cast<float>(insets_.bottom), 0.0f, screen.y);
  const float right = std::clamp(static_cast<float>(insets_.right), 0.0f, screen.x - left);
  const float top = std::clamp(static_cast<float>(insets_.top), 0.0f, screen.y - bottom);
  return {left, bottom, screen.x - left - right, screen.y - bottom - top};
}

}  // namespace platform

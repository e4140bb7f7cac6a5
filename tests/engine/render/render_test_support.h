// Shared set-up for render tests: a headless device, scene lifetime and colour comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "engine/core/color.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_components.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"

namespace engine {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << std::lround(c.r * 255) << "," << std::lround(c.g * 255) << "," << std::lround(c.b * 255) << ","
      << std::lround(c.a * 255) << ")";
}
}  // namespace engine

namespace render_test {

/// Channels within tol (0..1) of each other, alpha ignored (the frame is opaque).
inline bool Near(const engine::Color& a, const engine::Color& b, float tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
/// Near within rounding (3 of 255).
inline bool Same(const engine::Color& a, const engine::Color& b) { return Near(a, b, 3.0f / 255.0f); }

class HeadlessTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 120;

  void SetUp() override {
    engine::SceneManager::Init();
    engine::RegisterRenderComponents();
    engine::Time::Reset();
    device_ = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(device_);
    device_->BeginFrame();
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    device_.reset();
    engine::Screen::SetSizeForTesting(1334, 750);
  }

  engine::Color Pixel(int x, int y) { return device_->ReadPixel(x, y); }

  std::unique_ptr<engine::RenderDevice> device_;
};

}  // namespace render_test

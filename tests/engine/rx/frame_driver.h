// Test helper: runs frames through the runtime's frame loop without booting the whole runtime.
#pragma once

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/runtime/frame_loop.h"

namespace rx_test {

/// One per test: frame 0 starts with the first Step. Objects made meanwhile live in a scratch
/// scene that is unloaded (destroying them) at the end.
class FrameDriver {
 public:
  FrameDriver() {
    engine::Time::Reset();
    engine::FrameLoop::Reset();
    engine::SceneManager::Init();
  }
  ~FrameDriver() { engine::SceneManager::Shutdown(); }
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  /// Runs n frames of 1/60 s, each with one fixed step, through the runtime's own frame loop.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }
};

}  // namespace rx_test

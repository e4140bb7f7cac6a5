// Test helper: runs frames in the runtime's phase order with only engine_core booted, so the
// rx and task suites need nothing above the core.
#pragma once

#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace rx_test {

/// One per test: frame 0 starts with the first Step. Objects made meanwhile live in a scratch
/// scene that is unloaded (destroying them) at the end.
class FrameDriver {
 public:
  FrameDriver() {
    engine::Time::Reset();
    engine::SceneManager::Init();
  }
  ~FrameDriver() { engine::SceneManager::Shutdown(); }
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  /// Runs n frames of 1/60 s, each with one fixed step, in the order of the runtime's frame loop.
  void Step(int frames = 1) {
    using engine::FrameHooks;
    using engine::FramePhase;
    for (int i = 0; i < frames; ++i) {
      engine::Time::BeginFrame(1.0 / 60.0);
      FrameHooks::Run(FramePhase::Input);
      FrameHooks::Run(FramePhase::FixedStep);
      FrameHooks::Run(FramePhase::FixedUpdate);
      engine::SceneManager::ProcessStartOfFrame();
      engine::ObjectLifecycle::RunPendingStarts();
      FrameHooks::Run(FramePhase::Update);
      FrameHooks::Run(FramePhase::Tasks);
      FrameHooks::Run(FramePhase::LateUpdate);
      FrameHooks::Run(FramePhase::Render);
      FrameHooks::Run(FramePhase::Gui);
      FrameHooks::Run(FramePhase::EndOfFrame);
      engine::SceneManager::ProcessEndOfFrame();
    }
  }
};

}  // namespace rx_test

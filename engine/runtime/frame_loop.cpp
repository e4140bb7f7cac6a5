// FrameLoop: the frame order.
#include "engine/runtime/frame_loop.h"

#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {
namespace {
double gAccumulator = 0.0;
int gLastSteps = 0;

[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register("engine.frame_loop", [] { FrameLoop::Reset(); }), true);
}  // namespace

void FrameLoop::Step(double dt) {
  Time::BeginFrame(dt);
  Input::BeginFrame();
  FrameHooks::Run(FramePhase::Input);
  // Loads finished and components made last frame start before any step or update reaches them.
  SceneManager::ProcessStartOfFrame();
  ObjectLifecycle::RunPendingStarts();

  const double fixed = Time::FixedDeltaTime();
  gAccumulator += dt;
  gLastSteps = 0;
  // A tiny tolerance keeps 1/60 frames from drifting into a skipped step through rounding.
  while (gAccumulator + 1e-9 >= fixed && gLastSteps < kMaxFixedSteps) {
    gAccumulator -= fixed;
    ++gLastSteps;
    FrameHooks::Run(FramePhase::FixedStep);
    FrameHooks::Run(FramePhase::FixedUpdate);
  }
  if (gLastSteps == kMaxFixedSteps) gAccumulator = 0.0;  // too slow: drop time rather than spiral

  ObjectLifecycle::RunPendingStarts();  // objects made during the fixed steps
  FrameHooks::Run(FramePhase::Update);
  FrameHooks::Run(FramePhase::Tasks);
  FrameHooks::Run(FramePhase::LateUpdate);
  FrameHooks::Run(FramePhase::Render);
  FrameHooks::Run(FramePhase::Gui);
  FrameHooks::Run(FramePhase::EndOfFrame);
  SceneManager::ProcessEndOfFrame();
}

void FrameLoop::Reset() {
  gAccumulator = 0.0;
  gLastSteps = 0;
}

int FrameLoop::LastFixedSteps() { return gLastSteps; }

}  // namespace engine

// EngineHarness implementation over the runtime and the frame loop.
#include "tests/support/engine_harness.h"

#include <stdexcept>

#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace testing_support {

struct EngineHarness::Impl {
  struct Pending {
    int kind;
    int id;
    glm::vec2 p;
  };
  std::vector<Pending> touches;
  std::unique_ptr<engine::RenderDevice> device;
  int renderHook = 0;
};

EngineHarness::EngineHarness(HarnessOptions options) : impl_(std::make_unique<Impl>()) {
  engine::RuntimeConfig cfg;
  cfg.contentRoot = options.contentRoot;
  cfg.dataDir = data_.path();
  cfg.scratchData = true;  // a temporary folder, gone after the test
  if (!engine::Runtime::Boot(cfg)) throw std::runtime_error("engine boot failed");
  if (options.renderWidth > 0 && options.renderHeight > 0) {
    impl_->device = engine::RenderDevice::CreateHeadless(options.renderWidth, options.renderHeight);
    if (!impl_->device) throw std::runtime_error("headless render device failed");
    engine::RenderDevice* device = impl_->device.get();
    impl_->renderHook = engine::FrameHooks::Add(
        engine::FramePhase::Render,
        [device] {
          device->BeginFrame();
          engine::RenderSystem::DrawFrame(*device);
        },
        engine::FramePriority::kSceneDraw);
  }
}

EngineHarness::~EngineHarness() {
  if (impl_->renderHook) engine::FrameHooks::Remove(impl_->renderHook);
  engine::Runtime::Shutdown();
  impl_->device.reset();
}

void EngineHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Touches queued by the test go in after the frame's input reset, like device events.
    auto pending = std::move(impl_->touches);
    impl_->touches.clear();
    int hook = engine::FrameHooks::Add(
        engine::FramePhase::Input,
        [&pending] {
          for (auto& t : pending) {
            if (t.kind == 0)
              engine::Input::FingerDown(t.id, t.p);
            else if (t.kind == 1)
              engine::Input::FingerMove(t.id, t.p);
            else
              engine::Input::FingerUp(t.id, t.p);
          }
        },
        engine::FramePriority::kScriptedTouches);
    engine::FrameLoop::Step(1.0 / 60.0);
    engine::FrameHooks::Remove(hook);
  }
}

bool EngineHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

bool EngineHarness::LoadScene(const std::string& name, bool additive) {
  auto op = engine::SceneManager::LoadSceneAsync(
      name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
  StepUntil([&] { return op->IsDone(); }, 10);
  return op->Succeeded();
}

void EngineHarness::TouchDown(int id, glm::vec2 p) { impl_->touches.push_back({0, id, p}); }
void EngineHarness::TouchMove(int id, glm::vec2 p) { impl_->touches.push_back({1, id, p}); }
void EngineHarness::TouchUp(int id, glm::vec2 p) { impl_->touches.push_back({2, id, p}); }

bool EngineHarness::Screenshot(const std::filesystem::path& png) {
  return impl_->device && impl_->device->SaveScreenshot(png);
}

engine::RenderDevice* EngineHarness::device() { return impl_->device.get(); }

}  // namespace testing_support

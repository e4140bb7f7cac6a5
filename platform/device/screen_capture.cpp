// RenderDeviceCapture: screen read-back after a frame, and one camera drawn off screen.
#include "platform/device/screen_capture.h"

#include <memory>

#include "engine/core/errors.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/task/task_completion_source.h"

namespace platform {
namespace {

std::shared_ptr<engine::Texture2D> ToTexture(int w, int h, std::vector<engine::Color32> pixels,
                                             engine::TextureFormat format, engine::RenderDevice& device) {
  auto tex = std::make_shared<engine::Texture2D>(w, h, format);
  tex->SetPixels32(std::move(pixels));
  tex->Apply(device, "Capture");
  return tex;
}

}  // namespace

engine::task::Task<std::shared_ptr<engine::Texture2D>> RenderDeviceCapture::CaptureScreen(
    engine::TextureFormat format) {
  engine::task::TaskCompletionSource<std::shared_ptr<engine::Texture2D>> source;
  const int64_t asked = engine::Time::FrameCount();
  auto hookId = std::make_shared<int>(0);
  // The end of a frame is after its drawing and GUI and before the window shows it, the one
  // moment the whole picture can be read on every renderer.
  *hookId = engine::FrameHooks::Add(engine::FramePhase::EndOfFrame, [source, asked, hookId, format] {
    if (engine::Time::FrameCount() <= asked) return;
    engine::FrameHooks::Remove(*hookId);
    engine::RenderDevice* device = engine::Screen::Device();
    std::vector<engine::Color32> pixels;
    if (!device || !device->ReadPixels(0, 0, device->Width(), device->Height(), pixels)) {
      source.TrySetException(std::make_exception_ptr(
          engine::InvalidOperationError(device ? "The screen could not be read back." : "No render device is live.")));
      return;
    }
    source.TrySetResult(ToTexture(device->Width(), device->Height(), std::move(pixels), format, *device));
  });
  return source.GetTask();
}

std::shared_ptr<engine::Texture2D> RenderDeviceCapture::CaptureCamera(const engine::Camera& camera, int width,
                                                                      int height, engine::TextureFormat format) {
  engine::RenderDevice* device = engine::Screen::Device();
  if (!device) {
    engine::Log::Error("Camera capture: no render device is live");
    return nullptr;
  }
  std::vector<engine::Color32> pixels;
  if (!device->RenderOffscreen(
          width, height, [&] { engine::RenderSystem::DrawCamera(*device, camera); }, pixels))
    return nullptr;
  return ToTexture(width, height, std::move(pixels), format, *device);
}

}  // namespace platform

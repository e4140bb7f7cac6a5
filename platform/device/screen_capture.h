// Pictures of what the program draws: the whole screen, or one camera's view off screen.
#pragma once

#include <memory>

#include "engine/render/texture_2d.h"
#include "engine/task/task.h"

namespace engine {
class Camera;
}

namespace platform {

/// Reads drawn pixels back into textures. Implementation: RenderDeviceCapture, over the live
/// render device (a window or the headless image alike). Textures have row 0 at the bottom.
/// Main thread only.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  /// After the current frame, at the end of the next frame's drawing (GUI included, before it is
  /// shown): the whole screen in `format`. Fails with InvalidOperationError when no render device
  /// is live or the read-back fails.
  virtual engine::task::Task<std::shared_ptr<engine::Texture2D>> CaptureScreen(engine::TextureFormat format) = 0;
  /// Draws what `camera` sees into a width x height off-screen target now and returns it in
  /// `format`; the target is gone when this returns. Null, with an error logged, when no render
  /// device is live or the sizes are not positive.
  virtual std::shared_ptr<engine::Texture2D> CaptureCamera(const engine::Camera& camera, int width, int height,
                                                           engine::TextureFormat format) = 0;
};

/// ScreenCapture over engine::Screen::Device().
class RenderDeviceCapture final : public ScreenCapture {
 public:
  engine::task::Task<std::shared_ptr<engine::Texture2D>> CaptureScreen(engine::TextureFormat format) override;
  std::shared_ptr<engine::Texture2D> CaptureCamera(const engine::Camera& camera, int width, int height,
                                                   engine::TextureFormat format) override;
};

}  // namespace platform

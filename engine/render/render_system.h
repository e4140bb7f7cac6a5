// Draws every live renderer in order, through the main camera, and then the overlay hooks.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class RenderDevice;

/// The list of live renderers and the frame's draw pass. Main thread only.
class RenderSystem {
 public:
  using OverlayHook = std::function<void(RenderDevice&)>;

  /// Clears to the main camera's background (black without a camera), draws world renderers
  /// through Camera::Main() (none without a camera), then the canvas pass, then screen-space
  /// renderers, then the overlay hooks. Call between RenderDevice::BeginFrame and EndFrame.
  static void DrawFrame(RenderDevice& device);
  /// Draws what `camera` sees, as DrawFrame does, but through that camera and without the
  /// overlay hooks: the pass of one camera into an off-screen target (RenderDevice::RenderOffscreen).
  static void DrawCamera(RenderDevice& device, const Camera& camera);

  /// The UI toolkit's pass: canvases draw after the world renderers and before the screen-space
  /// ones (which stay the top layer, for fades). One pass; setting it again replaces it.
  static void SetCanvasPass(OverlayHook pass);

  /// Asked before a frame is drawn: true when the hook will paint every pixel of the output
  /// opaquely this frame (a full-screen ad), so nothing drawn before it could show.
  using CoverQuery = std::function<bool()>;

  /// Adds a hook run at the end of DrawFrame (debug drawing); lower order runs first. Returns an
  /// id for RemoveOverlayHook. While `covers` says so, DrawFrame skips the clear, the renderers,
  /// the canvases and the hooks before this one: they could not show.
  static int AddOverlayHook(OverlayHook hook, int order = 0, CoverQuery covers = {});
  static void RemoveOverlayHook(int id);

  /// Renderers only (OnEnable / OnDisable).
  static void Register(Renderer* renderer);
  static void Unregister(Renderer* renderer);
  /// Live renderers in the order the next DrawFrame would draw them.
  static std::vector<Renderer*> DrawOrder();

 private:
  static void DrawThrough(RenderDevice& device, const Camera* camera, bool withOverlays);
};

}  // namespace engine

// The process-wide screen: the pixel size of the current render output.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class RenderDevice;

/// Size of the frame being drawn, in pixels. Screen points everywhere above the painter (touches,
/// camera screen points, UI rectangles, screen-space renderers) have their origin at the
/// bottom-left with y up; the painter and SDL count rows from the top. The two functions below
/// are the one conversion for drawing (desktop input has its own, for events). Follows the live render device (window
/// resizes are picked up at RenderDevice::BeginFrame); before any device exists it is the 1334 x 750 reference size.
/// Main thread only.
class Screen {
 public:
  static int Width();
  static int Height();
  /// Asks the live device for a new output size in pixels (a headless device resizes its image,
  /// a window resizes itself). False when no device is live or the size is not positive.
  static bool SetResolution(int width, int height);

  /// The live render device (the newest one made), null when none: engine back-ends and device
  /// services that read the screen back.
  static RenderDevice* Device();
  /// Render device only: reports the output size and which device answers SetResolution.
  static void Attach(RenderDevice* device, int width, int height);
  static void Detach(RenderDevice* device);
  /// A screen point (bottom-left origin, y up) to a device pixel (top-left origin, y down) on a
  /// screen of the given height; its own inverse.
  static glm::vec2 ToDevicePixel(glm::vec2 screenPoint, float screenHeight);
  /// The matrix of ToDevicePixel for the live height (columns act on (x, y, z, 1)).
  static glm::mat4 ToDeviceMatrix();

  /// Tests without a device: sets the size directly.
  static void SetSizeForTesting(int width, int height);
};

}  // namespace engine

// The process-wide screen: the pixel size of the current render output.
#pragma once

namespace engine {

class RenderDevice;

/// Size of the frame being drawn, in pixels. Follows the live render device (window resizes are
/// picked up at RenderDevice::BeginFrame); before any device exists it is the 1334 x 750
/// reference size. Main thread only.
class Screen {
 public:
  static int width();
  static int height();
  /// Asks the live device for a new output size in pixels (a headless device resizes its image,
  /// a window resizes itself). False when no device is live or the size is not positive.
  static bool SetResolution(int width, int height);

  /// The live render device (the newest one made), null when none: engine back-ends and device
  /// services that read the screen back.
  static RenderDevice* device();
  /// Render device only: reports the output size and which device answers SetResolution.
  static void Attach(RenderDevice* device, int width, int height);
  static void Detach(RenderDevice* device);
  /// Tests without a device: sets the size directly.
  static void SetSizeForTesting(int width, int height);
};

}  // namespace engine

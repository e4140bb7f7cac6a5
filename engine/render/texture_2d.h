// A picture held as pixels in memory, which can be edited and then put on a render device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/color32.h"

namespace engine {

class RenderDevice;
class Texture;

/// The pixel layouts a caller can ask for. Pixels are held as Color32 whatever the format; a
/// format without alpha keeps every pixel opaque.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };

/// A width x height image in memory. Pixel (0, 0) is the bottom-left one and rows go upwards,
/// like screen points and read-back. Apply() uploads it to a device for drawing. Main thread only.
class Texture2D {
 public:
  /// A transparent black image; sizes below 1 become 1.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool HasAlpha() const { return format_ != TextureFormat::RGB24; }

  /// The pixel at (x, y); transparent black outside the image.
  Color32 GetPixel(int x, int y) const;
  /// Sets one pixel; ignored outside the image. Formats without alpha store it opaque.
  void SetPixel(int x, int y, Color32 color);
  /// All pixels, bottom row first, each row left to right (width * height of them).
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  /// Replaces all pixels (same order as GetPixels32). ArgumentError("pixels") when the count is
  /// not width * height.
  void SetPixels32(std::vector<Color32> pixels);

  /// Uploads the pixels to `device` and returns its drawable texture, which later Apply calls
  /// replace; null, with an error logged, when the device cannot make it.
  std::shared_ptr<Texture> Apply(RenderDevice& device, const std::string& name = "Texture2D");
  /// The texture of the last Apply, null before one.
  const std::shared_ptr<Texture>& Applied() const { return applied_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<Color32> pixels_;
  std::shared_ptr<Texture> applied_;
};

}  // namespace engine

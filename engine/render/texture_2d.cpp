// Texture2D: pixels in memory and their upload.
#include "engine/render/texture_2d.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/render/render_device.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  Color32 blank{0, 0, 0, static_cast<uint8_t>(HasAlpha() ? 0 : 255)};
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), blank);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!HasAlpha()) color.a = 255;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) throw ArgumentError("SetPixels32 needs width * height pixels", "pixels");
  if (!HasAlpha())
    for (auto& p : pixels) p.a = 255;
  pixels_ = std::move(pixels);
}

std::shared_ptr<Texture> Texture2D::Apply(RenderDevice& device, const std::string& name) {
  applied_ = device.CreateTexture(width_, height_, pixels_, name);
  return applied_;
}

}  // namespace engine

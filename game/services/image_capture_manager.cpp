// ImageCaptureManager: captures through the installed capture service, pixel work in memory.
#include "game/services/image_capture_manager.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "platform/device/device_services.h"

namespace Vorn {
namespace {

void ApplyIfDrawn(engine::Texture2D& texture) {
  if (engine::RenderDevice* device = engine::Screen::Device()) texture.Apply(*device, "Capture");
}

}  // namespace

engine::task::Task<std::shared_ptr<engine::Texture2D>> ImageCaptureManager::CaptureTexture(
    engine::TextureFormat textureFormat) {
  return platform::DeviceServices::Current().screenCapture->CaptureScreen(textureFormat);
}

std::shared_ptr<engine::Texture2D> ImageCaptureManager::CaptureTexture(const engine::Camera& camera, int width,
                                                                       int height,
                                                                       engine::TextureFormat textureFormat) {
  return platform::DeviceServices::Current().screenCapture->CaptureCamera(camera, width, height, textureFormat);
}

std::shared_ptr<engine::Texture2D> ImageCaptureManager::TrimTexture(const engine::Texture2D& baseTexture,
                                                                    engine::RectF rect,
                                                                    engine::TextureFormat textureFormat) {
  const int w = static_cast<int>(rect.w);
  const int h = static_cast<int>(rect.h);
  const int x0 = baseTexture.Width() / 2 + static_cast<int>(rect.x) - w / 2;
  const int y0 = baseTexture.Height() / 2 + static_cast<int>(rect.y) - h / 2;
  if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > baseTexture.Width() || y0 + h > baseTexture.Height())
    throw engine::ArgumentError("The trim rectangle must lie inside the texture", "rect");
  const auto& src = baseTexture.GetPixels32();
  std::vector<engine::Color32> block(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::copy_n(src.begin() + static_cast<ptrdiff_t>(y0 + y) * baseTexture.Width() + x0, w,
                block.begin() + static_cast<ptrdiff_t>(y) * w);
  auto out = std::make_shared<engine::Texture2D>(w, h, textureFormat);
  out->SetPixels32(std::move(block));
  ApplyIfDrawn(*out);
  return out;
}

std::shared_ptr<engine::Texture2D> ImageCaptureManager::MergeTexture(const engine::Texture2D& baseTexture,
                                                                     const engine::Texture2D& additiveTexture) {
  const auto& base = baseTexture.GetPixels32();
  const auto& add = additiveTexture.GetPixels32();
  if (add.size() < base.size())
    throw engine::ArgumentError("The additive texture has fewer pixels than the base", "additiveTexture");
  std::vector<engine::Color32> result(base.size());
  for (size_t i = 0; i < base.size(); ++i) {
    const unsigned a = add[i].a;
    // b * (1 - a) + c * a in 0..255 units, rounded to nearest (255 is odd, so no ties). Alpha is
    // blended like the colours, so it comes out as base alpha * (1 - a) + a * a.
    auto mix = [a](unsigned b, unsigned c) { return static_cast<uint8_t>((b * (255u - a) + c * a + 127u) / 255u); };
    result[i] = {mix(base[i].r, add[i].r), mix(base[i].g, add[i].g), mix(base[i].b, add[i].b),
                 mix(base[i].a, add[i].a)};
  }
  auto out =
      std::make_shared<engine::Texture2D>(baseTexture.Width(), baseTexture.Height(), engine::TextureFormat::ARGB32);
  out->SetPixels32(std::move(result));
  ApplyIfDrawn(*out);
  return out;
}

}  // namespace Vorn

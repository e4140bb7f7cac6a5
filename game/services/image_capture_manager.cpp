// ImageCaptureManager: captures through the installed capture service, pixel work in memory.
#include "game/services/image_capture_manager.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "platform/device/device_services.h"

namespace Vorn {
namespace {

void ApplyIfDrawn(engine::Texture2D& texture) {
  if (engine::RenderDevice* device = engine::Screen::device()) texture.Apply(*device, "Capture");
}

uint8_t ToByte(float v) {
  v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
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
  const int x0 = baseTexture.width() / 2 + static_cast<int>(rect.x) - w / 2;
  const int y0 = baseTexture.height() / 2 + static_cast<int>(rect.y) - h / 2;
  if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > baseTexture.width() || y0 + h > baseTexture.height())
    throw engine::ArgumentError("The trim rectangle must lie inside the texture", "rect");
  auto out = std::make_shared<engine::Texture2D>(w, h, textureFormat);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out->SetPixel(x, y, baseTexture.GetPixel(x0 + x, y0 + y));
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
    const float a = add[i].a / 255.0f;
    // Alpha is blended like the colours, so it comes out as base alpha * (1 - a) + a * a.
    auto mix = [a](uint8_t b, uint8_t c) { return ToByte(b / 255.0f * (1.0f - a) + c / 255.0f * a); };
    result[i] = {mix(base[i].r, add[i].r), mix(base[i].g, add[i].g), mix(base[i].b, add[i].b),
                 mix(base[i].a, add[i].a)};
  }
  auto out =
      std::make_shared<engine::Texture2D>(baseTexture.width(), baseTexture.height(), engine::TextureFormat::ARGB32);
  out->SetPixels32(std::move(result));
  ApplyIfDrawn(*out);
  return out;
}

}  // namespace Vorn

// Storage of the screen size and the device that owns it.
#include "engine/render/screen.h"

#include "engine/core/engine_reset.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {
int gWidth = 1334;
int gHeight = 750;
RenderDevice* gDevice = nullptr;

// The size a fresh process assumes; a device that is still open re-attaches when it resizes.
[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.screen",
                                                                      [] {
                                                                        gWidth = 1334;
                                                                        gHeight = 750;
                                                                      }),
                                                true);
}  // namespace

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }

bool Screen::SetResolution(int width, int height) {
  if (!gDevice || width <= 0 || height <= 0) return false;
  return gDevice->Resize(width, height);
}

RenderDevice* Screen::Device() { return gDevice; }

void Screen::Attach(RenderDevice* device, int width, int height) {
  gDevice = device;
  if (width > 0 && height > 0) {
    gWidth = width;
    gHeight = height;
  }
}

void Screen::Detach(RenderDevice* device) {
  // The last size stays: code that converts points after the device is gone still gets sane values.
  if (gDevice == device) gDevice = nullptr;
}

glm::vec2 Screen::ToDevicePixel(glm::vec2 screenPoint, float screenHeight) {
  return {screenPoint.x, screenHeight - screenPoint.y};
}

glm::mat4 Screen::ToDeviceMatrix() {
  glm::mat4 m(1.0f);
  m[1][1] = -1.0f;
  m[3][1] = static_cast<float>(gHeight);
  return m;
}

void Screen::SetSizeForTesting(int width, int height) {
  gWidth = width;
  gHeight = height;
}

}  // namespace engine

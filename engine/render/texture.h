// A picture loaded onto the render device, shared by every renderer that draws it.
#pragma once

#include <string>

namespace engine {

/// A texture of one RenderDevice, handed out by RenderDevice::LoadTexture and shared through
/// std::shared_ptr. It turns invalid (IsValid() false, nothing drawn) when its device is destroyed.
/// Main thread only.
class Texture {
 public:
  /// Render device only: wraps a native texture the device owns.
  Texture(void* native, int width, int height, std::string name)
      : native_(native), width_(width), height_(height), name_(std::move(name)) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The resource name it was loaded by.
  const std::string& Name() const { return name_; }
  bool IsValid() const { return native_ != nullptr; }
  /// The device's native handle (an SDL_Texture*), for engine back-ends only.
  void* Native() const { return native_; }
  /// Render device only: called when the device releases the native texture.
  void Invalidate() { native_ = nullptr; }

 private:
  void* native_;
  int width_;
  int height_;
  std::string name_;
};

}  // namespace engine

// The drawing surface: a window, or an image in memory for headless runs, with its caches.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/color32.h"

namespace engine {

class Painter;
class Texture;
namespace pixels {
struct Image;  // engine/render/image.h
}
namespace detail {
struct DeviceState;
}

/// One render output. Windowed and headless devices draw through the same SDL renderer code; a
/// headless device draws into memory and needs no video driver. The newest device is the one
/// Screen reports. Owns its textures, fonts and text caches. Main thread only.
///
/// Per frame: BeginFrame(), RenderSystem::DrawFrame(device), any immediate GUI, SaveScreenshot()
/// if wanted, EndFrame().
class RenderDevice {
 public:
  /// Opens a window of width x height points (SDL's video subsystem is started if needed). Null,
  /// with an error logged, when no window or renderer can be made, or when there is no display
  /// (SDL's offscreen and dummy drivers are used only when SDL_VIDEODRIVER names them).
  static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int width, int height, bool resizable);
  /// An in-memory output of width x height pixels. Null, with an error logged, on bad sizes.
  static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  bool IsHeadless() const;
  /// Output size in pixels (a high-DPI window has more pixels than points).
  int Width() const;
  int Height() const;
  /// Re-reads the output size (window resized) and reports it to Screen. BeginFrame calls it.
  void UpdateSize();
  /// Headless: a new image of that size (contents lost). Windowed: resizes the window.
  bool Resize(int width, int height);

  /// Starts a frame: picks up the output size. Drawing happens between this and EndFrame.
  void BeginFrame();
  /// Ends the frame: shows it in the window (headless: nothing, the image stays readable).
  void EndFrame();

  /// Writes the frame drawn so far as a PNG through engine::WriteFileSafely: into an existing
  /// folder only, never through a symlink. Call before EndFrame on a window. False, with an
  /// error logged naming the path, on failure.
  bool SaveScreenshot(const std::filesystem::path& path);
  /// The colour of one pixel of the frame drawn so far (tests). Black outside the output.
  Color ReadPixel(int x, int y);

  /// Reads a w x h block of the frame drawn so far (or of the off-screen target while one is being
  /// drawn). (x, y) is the block's bottom-left pixel with y counted from the bottom, and `out`
  /// gets the bottom row first, so out[0] is the bottom-left pixel. False, with an error logged,
  /// when the block is not inside the output or SDL cannot read it.
  bool ReadPixels(int x, int y, int w, int h, std::vector<Color32>& out);
  /// Draws `draw` into the device's retained layer (a target the output's size, made on first
  /// use and cleared first) instead of the output. False when the layer cannot be made, and then
  /// nothing was drawn. For what does not change from frame to frame: draw it once, paste it each frame.
  bool DrawIntoRetainedLayer(const std::function<void()>& draw);
  /// Copies the retained layer over the whole output, replacing what was there. False when there
  /// is none of the output's size (never drawn, or the output was resized or remade).
  bool PasteRetainedLayer();
  /// Draws `draw` into a new width x height target instead of the output and reads the result
  /// back as ReadPixels does. While `draw` runs, Width()/Height() and Screen report the target's
  /// size, so cameras map to it. The target is destroyed before this returns. False, with an
  /// error logged, when the target cannot be made or read.
  bool RenderOffscreen(int width, int height, const std::function<void()>& draw, std::vector<Color32>& out);
  /// A drawable texture made from pixels in ReadPixels order (bottom row first), owned by this
  /// device like loaded ones. Null, with an error logged, on a size/count mismatch or failure.
  std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<Color32>& pixels,
                                         const std::string& name);

  /// The texture of `<content>/resources/<name>.png` (Image::FromResources). Null, with an error
  /// logged once per name, when it is missing or unreadable.
  std::shared_ptr<Texture> LoadTexture(const std::string& name);
  /// The texture of a decoded image, uploaded on first use and kept while the image lives.
  std::shared_ptr<Texture> TextureOf(const std::shared_ptr<const pixels::Image>& image);
  /// Drops cached textures nobody else holds, and cached text.
  void TrimCaches();

  Painter& GetPainter();
  /// SDL_Renderer* and SDL_Window* (null when headless), for engine back-ends such as the GUI.
  void* NativeRenderer() const;
  void* NativeWindow() const;

 private:
  RenderDevice();
  std::unique_ptr<detail::DeviceState> s_;
  std::unique_ptr<Painter> painter_;
};

}  // namespace engine

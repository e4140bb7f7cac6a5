// Creating the window or in-memory output, frame boundaries, read-back and the texture cache.
#include "engine/render/render_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/detail/device_state.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

constexpr const char* kNoDisplay =
    "RenderDevice: no display to open a window on: run with --headless, or set DISPLAY (or WAYLAND_DISPLAY) to a "
    "display, for example with xvfb-run";

}  // namespace

namespace detail {

SDL_Texture* DeviceState::Layer() {
  if (layer && layerW == width && layerH == height) return layer;
  if (layer) SDL_DestroyTexture(layer);
  layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  layerW = width;
  layerH = height;
  if (layer) SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
  return layer;
}

void DeviceState::ReleaseTextures() {
  auto release = [](Texture& tex) {
    if (tex.Native()) SDL_DestroyTexture(static_cast<SDL_Texture*>(tex.Native()));
    tex.Invalidate();
  };
  for (auto& [image, upload] : uploads) release(*upload.texture);
  uploads.clear();
  for (auto& [key, tex] : textures) release(*tex);
  textures.clear();
  if (fonts) fonts->Clear();
  if (layer) SDL_DestroyTexture(layer);
  layer = nullptr;
  if (retained) SDL_DestroyTexture(retained);
  retained = nullptr;
}

}  // namespace detail

namespace {

bool InitImageCodecs() {
  // IMG_Init is idempotent; PNG support is all we load.
  static bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return ok;
}

}  // namespace

RenderDevice::RenderDevice() : s_(std::make_unique<detail::DeviceState>()), painter_(std::make_unique<Painter>(*s_)) {}

RenderDevice::~RenderDevice() {
  Screen::Detach(this);
  s_->ReleaseTextures();
  s_->fonts.reset();
  if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
  if (s_->surface) SDL_FreeSurface(s_->surface);
  if (s_->window) SDL_DestroyWindow(s_->window);
  if (s_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int width, int height,
                                                           bool resizable) {
  if (width <= 0 || height <= 0) {
    Log::Error("RenderDevice: window size must be positive, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a display SDL's probing prints lines of its own (XDG_RUNTIME_DIR) before it falls
  // back; say the one thing that matters before it starts.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    Log::Error(kNoDisplay);
    return nullptr;
  }
#else
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#endif
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  auto& s = *d->s_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("RenderDevice: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  s.videoStarted = true;
  // With no display SDL falls back to a driver whose windows nobody sees, and the program would
  // seem to hang; such a driver is only right when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    Log::Error(std::string(kNoDisplay) + " (SDL found only its '" + driver + "' video driver)");
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!s.window) {
    Log::Error(std::string("RenderDevice: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // The GPU first, even one without vsync or render targets (the painter and the render system
  // draw without targets then, only slower); SDL's software renderer is the last resort.
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED, vsync = SDL_RENDERER_PRESENTVSYNC;
  for (Uint32 flags : {accelerated | vsync | SDL_RENDERER_TARGETTEXTURE, accelerated | vsync, accelerated}) {
    if ((s.renderer = SDL_CreateRenderer(s.window, -1, flags))) break;
  }
  // No GPU (a remote desktop, a bare VM): SDL's software renderer draws the same frame.
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    Log::Error(std::string("RenderDevice: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
    if (info.flags & SDL_RENDERER_SOFTWARE) s.snapVertices = true;
    Log::Info(std::string("RenderDevice: drawing with SDL's '") + (info.name ? info.name : "?") + "' renderer (" +
              ((info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software") +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "") + ")");
  }
  InitImageCodecs();
  s.fonts = std::make_unique<detail::FontCache>(s.renderer);
  d->UpdateSize();
  return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("RenderDevice: headless size must be positive, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  if (!d->Resize(width, height)) return nullptr;
  InitImageCodecs();
  d->s_->fonts = std::make_unique<detail::FontCache>(d->s_->renderer);
  d->UpdateSize();
  return d;
}

bool RenderDevice::IsHeadless() const { return s_->window == nullptr; }
int RenderDevice::Width() const { return s_->width; }
int RenderDevice::Height() const { return s_->height; }

void RenderDevice::UpdateSize() {
  if (s_->window) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(s_->renderer, &w, &h) == 0 && w > 0 && h > 0) {
      s_->width = w;
      s_->height = h;
    }
  }
  Screen::Attach(this, s_->width, s_->height);
}

bool RenderDevice::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (s_->window) {
    SDL_SetWindowSize(s_->window, width, height);
    UpdateSize();
    return true;
  }
  // Headless: the renderer draws into its surface, so both are replaced; textures belong to the
  // old renderer and go with it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    Log::Error(std::string("RenderDevice: cannot create a headless output: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return false;
  }
  bool hadFonts = s_->fonts != nullptr;
  s_->ReleaseTextures();
  s_->fonts.reset();
  if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
  if (s_->surface) SDL_FreeSurface(s_->surface);
  s_->surface = surface;
  s_->renderer = renderer;
  s_->width = width;
  s_->height = height;
  s_->snapVertices = true;
  if (hadFonts) s_->fonts = std::make_unique<detail::FontCache>(renderer);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  Screen::Attach(this, width, height);
  return true;
}

void RenderDevice::BeginFrame() {
  UpdateSize();
  SDL_SetRenderTarget(s_->renderer, nullptr);
  SDL_RenderSetViewport(s_->renderer, nullptr);
  SDL_RenderSetClipRect(s_->renderer, nullptr);
}

void RenderDevice::EndFrame() {
  if (s_->window)
    SDL_RenderPresent(s_->renderer);
  else
    SDL_RenderFlush(s_->renderer);
}

namespace {

// An SDL stream that appends to a string, so the PNG is encoded in memory and written once,
// through the safe writer, rather than by the image library straight into the final name.
SDL_RWops* StringWriter(std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<std::string*>(self->hidden.unknown.data1)->size(); };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is needed: the encoder writes front to back.
    const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? size : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool RenderDevice::SaveScreenshot(const std::filesystem::path& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s_->width, s_->height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok =
      shot && SDL_RenderReadPixels(s_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  std::string png;
  if (ok) ok = IMG_SavePNG_RW(shot, StringWriter(&png), 1) == 0;
  if (shot) SDL_FreeSurface(shot);
  if (!ok) {
    Log::Error("Screenshot '" + path.string() + "' could not be made: " + SDL_GetError());
    return false;
  }
  if (const Result<void> written = WriteFileSafely(path, png); !written) {
    Log::Error("Screenshot " + written.ErrorText());
    return false;
  }
  return true;
}

Color RenderDevice::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= s_->width || y >= s_->height) return Color::Black();
  Uint32 px = 0;
  SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(s_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return Color::Black();
  return Color::Rgb((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF, (px >> 24) & 0xFF);
}

std::shared_ptr<Texture> RenderDevice::LoadTexture(const std::string& name) {
  return TextureOf(Image::FromResources(name));
}

std::shared_ptr<Texture> RenderDevice::TextureOf(const std::shared_ptr<const Image>& image) {
  if (!image) return nullptr;
  if (auto it = s_->uploads.find(image.get()); it != s_->uploads.end()) {
    if (it->second.image.lock() == image) return it->second.texture;
    // The address was freed and reused by another image: the upload is stale.
    if (it->second.texture->Native()) SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture->Native()));
    it->second.texture->Invalidate();
    s_->uploads.erase(it);
  }
  // Only the upload happens here: the file was read and decoded before the first draw.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->rgba.data()), image->width,
                                                         image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* tex = surf ? SDL_CreateTextureFromSurface(s_->renderer, surf) : nullptr;
  if (surf) SDL_FreeSurface(surf);
  if (!tex) {
    Log::Error("Texture '" + image->name + "': cannot create the texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  auto t = std::make_shared<Texture>(tex, image->width, image->height, image->name);
  s_->uploads[image.get()] = {image, t};
  return t;
}

void RenderDevice::TrimCaches() {
  for (auto it = s_->uploads.begin(); it != s_->uploads.end();) {
    if (it->second.texture.use_count() == 1 || it->second.image.expired()) {
      SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture->Native()));
      it->second.texture->Invalidate();
      it = s_->uploads.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = s_->textures.begin(); it != s_->textures.end();) {
    if (it->second.use_count() == 1) {
      SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second->Native()));
      it->second->Invalidate();
      it = s_->textures.erase(it);
    } else {
      ++it;
    }
  }
  if (s_->fonts) s_->fonts->Clear();
}

bool RenderDevice::ReadPixels(int x, int y, int w, int h, std::vector<Color32>& out) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s_->width || y + h > s_->height) {
    Log::Error("ReadPixels: the block " + std::to_string(w) + "x" + std::to_string(h) + " at (" + std::to_string(x) +
               ", " + std::to_string(y) + ") is not inside the " + std::to_string(s_->width) + "x" +
               std::to_string(s_->height) + " output");
    return false;
  }
  // SDL counts rows from the top; our screen convention counts them from the bottom.
  SDL_Rect r{x, s_->height - y - h, w, h};
  std::vector<Uint32> raw(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(s_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, raw.data(), w * 4) != 0) {
    Log::Error(std::string("ReadPixels failed: ") + SDL_GetError());
    return false;
  }
  out.resize(raw.size());
  for (int row = 0; row < h; ++row) {
    const Uint32* src = raw.data() + static_cast<size_t>(h - 1 - row) * w;
    Color32* dst = out.data() + static_cast<size_t>(row) * w;
    for (int i = 0; i < w; ++i) {
      Uint32 px = src[i];
      dst[i] = {static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px),
                static_cast<uint8_t>(px >> 24)};
    }
  }
  return true;
}

bool RenderDevice::RenderOffscreen(int width, int height, const std::function<void()>& draw,
                                   std::vector<Color32>& out) {
  if (width <= 0 || height <= 0) {
    Log::Error("RenderOffscreen: the size must be positive, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return false;
  }
  SDL_Texture* target =
      SDL_CreateTexture(s_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    Log::Error(std::string("RenderOffscreen: cannot make the target: ") + SDL_GetError());
    return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(s_->renderer);
  const int outW = s_->width, outH = s_->height;
  SDL_SetRenderTarget(s_->renderer, target);
  SDL_RenderSetViewport(s_->renderer, nullptr);
  SDL_RenderSetClipRect(s_->renderer, nullptr);
  // Everything that sizes itself from the output (cameras through Screen, the painter's layer)
  // must see the target while it is drawn.
  s_->width = width;
  s_->height = height;
  Screen::Attach(this, width, height);
  draw();
  bool ok = ReadPixels(0, 0, width, height, out);
  SDL_SetRenderTarget(s_->renderer, previous);
  s_->width = outW;
  s_->height = outH;
  Screen::Attach(this, outW, outH);
  SDL_DestroyTexture(target);
  return ok;
}

bool RenderDevice::DrawIntoRetainedLayer(const std::function<void()>& draw) {
  auto& s = *s_;
  if (!s.retained || s.retainedW != s.width || s.retainedH != s.height) {
    if (s.retained) SDL_DestroyTexture(s.retained);
    s.retained = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.width, s.height);
    s.retainedW = s.width;
    s.retainedH = s.height;
    if (!s.retained) return false;
    // Pasted as it is, alpha included, like the output it stands for.
    SDL_SetTextureBlendMode(s.retained, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(s.renderer);
  SDL_SetRenderTarget(s.renderer, s.retained);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  draw();
  SDL_SetRenderTarget(s.renderer, previous);
  return true;
}

bool RenderDevice::PasteRetainedLayer() {
  auto& s = *s_;
  if (!s.retained || s.retainedW != s.width || s.retainedH != s.height) return false;
  return SDL_RenderCopy(s.renderer, s.retained, nullptr, nullptr) == 0;
}

std::shared_ptr<Texture> RenderDevice::CreateTexture(int width, int height, const std::vector<Color32>& pixels,
                                                     const std::string& name) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
    Log::Error("CreateTexture '" + name + "': " + std::to_string(pixels.size()) + " pixels do not make " +
               std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(s_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) {
    Log::Error("CreateTexture '" + name + "': " + SDL_GetError());
    return nullptr;
  }
  // ABGR8888 is R, G, B, A in memory on little-endian machines, which Color32 is; rows are
  // flipped because the texture's first row is its top.
  std::vector<Color32> flipped(pixels.size());
  for (int row = 0; row < height; ++row)
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(height - 1 - row) * width, width,
                flipped.begin() + static_cast<ptrdiff_t>(row) * width);
  static_assert(sizeof(Color32) == 4);
  SDL_UpdateTexture(tex, nullptr, flipped.data(), width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto t = std::make_shared<Texture>(tex, width, height, name);
  // Kept in the cache under a key no resource can have, so the device releases it with the rest
  // and TrimCaches drops it once nobody holds it.
  s_->textures.emplace("\x01made:" + std::to_string(++s_->madeTextures) + ":" + name, t);
  return t;
}

Painter& RenderDevice::GetPainter() { return *painter_; }
void* RenderDevice::NativeRenderer() const { return s_->renderer; }
void* RenderDevice::NativeWindow() const { return s_->window; }

}  // namespace engine

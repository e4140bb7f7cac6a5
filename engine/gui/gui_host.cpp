// GuiHost: the ImGui context, its fonts, touches in, and drawing over the frame.
#include "engine/gui/gui_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/detail/gui_passes.h"
#include "engine/gui/detail/gui_renderer.h"
#include "engine/input/input.h"
#include "engine/render/font_files.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine {
namespace detail {

struct GuiHostState {
  RenderDevice* device = nullptr;
  bool active = false;
  ImGuiContext* context = nullptr;
  void* renderer = nullptr;  // the SDL_Renderer the back-end was set up with
  bool platformBackend = false;
  std::shared_ptr<Texture> fontTexture;
  int inputHook = 0;
  int drawHook = 0;
  bool frameOpen = false;
  int pointerFinger = -1;  // the finger that drives the GUI's pointer, -1 when none
  bool textInput = false;
  std::vector<KeyEvent> queuedKeys;  // key events the GUI has not been shown yet, in order
};

}  // namespace detail

namespace {

bool gHostLive = false;
constexpr float kFontPixels = 18.0f;

void LogRecovery(void*, const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof(buf), fmt, args);
  va_end(args);
  Log::Warning(std::string("GUI: ") + buf);
}

// Touches are in the engine's screen convention (origin bottom-left, y up); ImGui counts from the
// top-left like the device.
ImVec2 ToGuiPoint(glm::vec2 p, float outputHeight) {
  glm::vec2 d = Screen::ToDevicePixel(p, outputHeight);
  return ImVec2(d.x, d.y);
}

void LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  auto latin = FindFontFile("DejaVuSans");
  auto japanese = FindFontFile("IPAGothic");
  if (!latin) {
    Log::Warning("GUI: DejaVu Sans not found, using ImGui's built-in font");
    io.Fonts->AddFontDefault();
  } else {
    io.Fonts->AddFontFromFileTTF(latin->c_str(), kFontPixels);
  }
  if (japanese) {
    // Japanese debug texts (log lines, labels) share the one font through a merged range.
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(japanese->c_str(), kFontPixels, &merge, io.Fonts->GetGlyphRangesJapanese());
  } else {
    Log::Warning("GUI: IPAGothic not found, Japanese text shows as boxes");
  }
}

// The keys the GUI knows, by the engine's key names; a key's number in io.KeysDown is its place
// here. ImGuiKey_COUNT marks keys ImGui has no name for (the modifiers, read as flags).
struct GuiKey {
  const char* name;
  ImGuiKey_ key;
};
constexpr GuiKey kGuiKeys[] = {
    {"tab", ImGuiKey_Tab},
    {"left", ImGuiKey_LeftArrow},
    {"right", ImGuiKey_RightArrow},
    {"up", ImGuiKey_UpArrow},
    {"down", ImGuiKey_DownArrow},
    {"pageup", ImGuiKey_PageUp},
    {"pagedown", ImGuiKey_PageDown},
    {"home", ImGuiKey_Home},
    {"end", ImGuiKey_End},
    {"insert", ImGuiKey_Insert},
    {"delete", ImGuiKey_Delete},
    {"backspace", ImGuiKey_Backspace},
    {"space", ImGuiKey_Space},
    {"return", ImGuiKey_Enter},
    {"escape", ImGuiKey_Escape},
    {"keypad enter", ImGuiKey_KeyPadEnter},
    {"a", ImGuiKey_A},
    {"c", ImGuiKey_C},
    {"v", ImGuiKey_V},
    {"x", ImGuiKey_X},
    {"y", ImGuiKey_Y},
    {"z", ImGuiKey_Z},
    {"left ctrl", ImGuiKey_COUNT},
    {"right ctrl", ImGuiKey_COUNT},
    {"left shift", ImGuiKey_COUNT},
    {"right shift", ImGuiKey_COUNT},
    {"left alt", ImGuiKey_COUNT},
    {"right alt", ImGuiKey_COUNT},
    {"left gui", ImGuiKey_COUNT},
    {"right gui", ImGuiKey_COUNT},
};
constexpr int kGuiKeyCount = static_cast<int>(std::size(kGuiKeys));

int GuiKeyIndex(std::string_view name) {
  for (int i = 0; i < kGuiKeyCount; ++i)
    if (name == kGuiKeys[i].name) return i;
  return -1;
}

bool HeldEither(const ImGuiIO& io, const char* left, const char* right) {
  return io.KeysDown[GuiKeyIndex(left)] || io.KeysDown[GuiKeyIndex(right)];
}

// Keys, text and the wheel come from the engine's input, as the pointer does, so scripted input
// reaches the GUI headless too. ImGui 1.86 reads keys as held or not at NewFrame, and a field
// takes one editing key a frame: so a key pressed and released between two frames is held for
// this frame, and its release and every later event wait for the next one, or the tap (and a
// second key tapped with it, or the same key tapped twice) would never be seen.
void FeedKeys(detail::GuiHostState& s) {
  ImGuiIO& io = ImGui::GetIO();
  const std::vector<KeyEvent>& fresh = Input::KeyEvents();
  s.queuedKeys.insert(s.queuedKeys.end(), fresh.begin(), fresh.end());
  // A key changes at most once a frame: a second change (the release of a tap, or the press
  // after a release) waits for the next frame, or the GUI would see the key as held throughout.
  std::vector<int> changed;
  size_t used = 0;
  for (; used < s.queuedKeys.size(); ++used) {
    const KeyEvent& e = s.queuedKeys[used];
    const int k = GuiKeyIndex(e.key);
    if (k < 0) continue;
    if (std::find(changed.begin(), changed.end(), k) != changed.end()) break;
    io.KeysDown[k] = e.down;
    changed.push_back(k);
  }
  s.queuedKeys.erase(s.queuedKeys.begin(), s.queuedKeys.begin() + static_cast<std::ptrdiff_t>(used));
  io.KeyCtrl = HeldEither(io, "left ctrl", "right ctrl");
  io.KeyShift = HeldEither(io, "left shift", "right shift");
  io.KeyAlt = HeldEither(io, "left alt", "right alt");
  io.KeySuper = HeldEither(io, "left gui", "right gui");
  if (!Input::InputText().empty()) io.AddInputCharactersUTF8(Input::InputText().c_str());
  io.MouseWheel += Input::ScrollDelta();
}

}  // namespace

namespace {

// The font atlas as a device texture: the device releases it with its renderer (a headless
// resize replaces both), and the host makes it again when it finds it gone.
bool UploadFontTexture(detail::GuiHostState& s) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  std::vector<Color32> bottomUp(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    std::memcpy(&bottomUp[static_cast<size_t>(h - 1 - row) * w], pixels + static_cast<size_t>(row) * w * 4,
                static_cast<size_t>(w) * 4);
  s.fontTexture = s.device->CreateTexture(w, h, bottomUp, "GuiFontAtlas");
  io.Fonts->SetTexID(s.fontTexture ? s.fontTexture->Native() : nullptr);
  return s.fontTexture != nullptr;
}

void BindRenderer(detail::GuiHostState& s) {
  void* renderer = s.device->NativeRenderer();
  if (renderer == s.renderer && s.fontTexture && s.fontTexture->IsValid()) return;
  if (s.renderer) detail::GuiRendererShutdown();
  s.renderer = renderer;
  detail::GuiRendererInit(static_cast<SDL_Renderer*>(renderer));
  UploadFontTexture(s);
}

void ChoosePointer(detail::GuiHostState& s, const std::vector<Touch>& touches) {
  auto tracked =
      std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == s.pointerFinger; });
  if (tracked != touches.end()) return;
  s.pointerFinger = -1;
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) {
      s.pointerFinger = t.fingerId;
      return;
    }
}

bool OverAnyWindow(ImVec2 p) {
  ImGuiContext& g = *GImGui;
  for (ImGuiWindow* w : g.Windows) {
    if (!w->WasActive || w->Hidden || (w->Flags & ImGuiWindowFlags_NoMouseInputs)) continue;
    if (w->Rect().Contains(p)) return true;
  }
  return false;
}

void BeginGuiFrame(detail::GuiHostState& s) {
  ImGui::SetCurrentContext(s.context);
  if (s.frameOpen) ImGui::EndFrame();  // a frame that never reached its Gui phase
  s.device->UpdateSize();
  BindRenderer(s);
  ImGuiIO& io = ImGui::GetIO();
  const float height = static_cast<float>(s.device->Height());
  io.DisplaySize = ImVec2(static_cast<float>(s.device->Width()), height);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = static_cast<float>(std::max(Time::DeltaTime(), 1e-4));

  const std::vector<Touch>& touches = Input::Touches();
  ChoosePointer(s, touches);
  // The first match: a finger lifted and put down again within one frame is two entries with one
  // id, and the lifted one must release the pointer before the new one presses it next frame.
  const Touch* pointer = nullptr;
  for (const Touch& t : touches)
    if (t.fingerId == s.pointerFinger) {
      pointer = &t;
      break;
    }
  bool newPress = false;
  if (pointer) {
    io.MousePos = ToGuiPoint(pointer->position, height);
    io.MouseDown[0] = pointer->phase != TouchPhase::Ended && pointer->phase != TouchPhase::Canceled;
    newPress = pointer->phase == TouchPhase::Began;
  } else if (Input::ScrollDelta() != 0.0f) {
    // The wheel scrolls what lies under the mouse, which is not held down.
    io.MousePos = ToGuiPoint(Input::ScrollPosition(), height);
    io.MouseDown[0] = false;
  } else {
    // A lifted finger leaves nothing hovering, as on a touch screen.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = false;
  }
  FeedKeys(s);

  ImGui::NewFrame();
  s.frameOpen = true;

  // A touch belongs to the GUI for its whole life when it begins on it: the pointer finger by
  // ImGui's own judgement (that includes modal popups), other fingers by the windows under them.
  // Claims are collected first: a claim rebuilds the list being walked.
  std::vector<int> claims;
  if (pointer && newPress && io.WantCaptureMouse) claims.push_back(pointer->fingerId);
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began && &t != pointer && OverAnyWindow(ToGuiPoint(t.position, height)))
      claims.push_back(t.fingerId);
  for (int id : claims) Input::Claim(id, TouchLayer::Gui);

  auto& state = detail::GuiInput();
  state.wantsPointer = io.WantCaptureMouse;
  state.wantsKeyboard = io.WantTextInput;
  if (state.windowed && io.WantTextInput != s.textInput) {
    s.textInput = io.WantTextInput;
    if (s.textInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

void EndGuiFrame(detail::GuiHostState& s) {
  if (!s.frameOpen) return;  // made during this frame: the first GUI frame starts next frame
  ImGui::SetCurrentContext(s.context);
  auto& state = detail::GuiInput();
  state.runningPasses = true;
  // Passes registered during the walk run from the next frame: the list is walked by index
  // over the entries that were there when it started.
  std::vector<detail::GuiPassEntry> passes = detail::GuiPasses();
  for (auto& p : passes) {
    if (!*p.alive) continue;
    try {
      p.draw();
    } catch (const std::exception& e) {
      Log::Error(std::string("GUI pass failed: ") + e.what());
      ImGui::ErrorCheckEndFrameRecover(LogRecovery);
    } catch (...) {
      Log::Error("GUI pass failed with an unknown exception");
      ImGui::ErrorCheckEndFrameRecover(LogRecovery);
    }
  }
  state.runningPasses = false;
  detail::DropDeadPasses();
  ImGui::Render();
  s.frameOpen = false;
  if (s.fontTexture && s.fontTexture->IsValid()) detail::GuiRendererDraw(ImGui::GetDrawData());
}

}  // namespace

GuiHost::GuiHost(RenderDevice& device) : s_(std::make_unique<detail::GuiHostState>()) {
  if (gHostLive) {
    Log::Error("GuiHost: a GUI host is already live; this one does nothing");
    return;
  }
  detail::RegisterGuiReset();
  gHostLive = true;
  s_->active = true;
  s_->device = &device;
  IMGUI_CHECKVERSION();
  s_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s_->context);
  ImGuiIO& io = ImGui::GetIO();
  // Window positions are not kept between runs: tests and tools must not write imgui.ini.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 6.0f;
  style.FrameRounding = 4.0f;
  style.GrabRounding = 4.0f;
  LoadFonts();
  if (auto* window = static_cast<SDL_Window*>(device.NativeWindow())) {
    s_->platformBackend = ImGui_ImplSDL2_InitForSDLRenderer(window);
  }
  // After the back-end, which maps keys to SDL's scancodes: ours are fed by name (FeedKeys).
  for (int& k : io.KeyMap) k = -1;
  for (int i = 0; i < kGuiKeyCount; ++i)
    if (kGuiKeys[i].key != ImGuiKey_COUNT) io.KeyMap[kGuiKeys[i].key] = i;
  BindRenderer(*s_);
  auto& state = detail::GuiInput();
  state = {};
  state.hosted = true;
  state.windowed = s_->platformBackend;
  detail::GuiHostState* st = s_.get();
  s_->inputHook = FrameHooks::Add(
      FramePhase::Input, [st] { BeginGuiFrame(*st); }, FramePriority::kGuiInput);
  s_->drawHook = FrameHooks::Add(
      FramePhase::Gui, [st] { EndGuiFrame(*st); }, FramePriority::kGuiDraw);
}

GuiHost::~GuiHost() {
  if (!s_->active) return;
  FrameHooks::Remove(s_->inputHook);
  FrameHooks::Remove(s_->drawHook);
  ImGui::SetCurrentContext(s_->context);
  if (s_->frameOpen) ImGui::EndFrame();
  if (s_->textInput) SDL_StopTextInput();
  // The back-end never made a texture of its own (the atlas is the device's), so shutting it
  // down touches no SDL object even when the renderer is already gone.
  if (s_->renderer) detail::GuiRendererShutdown();
  if (s_->platformBackend) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(s_->context);
  s_->fontTexture.reset();
  detail::GuiInput() = {};
  gHostLive = false;
}

bool GuiHost::IsActive() const { return s_->active; }

}  // namespace engine

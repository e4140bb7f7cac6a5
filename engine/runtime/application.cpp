// Main loop: boot, the window or headless device, input sources, frames, screenshot, shut-down.
#include "engine/runtime/application.h"

#include <SDL.h>

#include <chrono>
#include <optional>

#include "engine/audio/audio_device.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/gui/gui_host.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/application_hooks.h"
#include "engine/runtime/desktop_input.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/touch_script.h"

namespace engine {
namespace {
bool gQuit = false;
bool gFailed = false;
std::function<bool()> gCloseGuard;
long gFrames = 0;

// The scene names there are, for a message about one that is not there.
std::string ListScenes() {
  std::string list;
  for (const std::string& name : SceneManager::SceneNames()) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? std::string("none") : Clipped(list, 1000);
}

}  // namespace

void Application::Quit() { gQuit = true; }

void Application::SetCloseGuard(std::function<bool()> guard) {
  EngineReset::Register("Application.CloseGuard", [] { gCloseGuard = nullptr; });
  gCloseGuard = std::move(guard);
}

bool Application::RequestClose() {
  const bool agreed = !gCloseGuard || gCloseGuard();
  if (agreed) gQuit = true;
  return agreed;
}

void Application::Fail(std::string_view reason) {
  // Outside a run (tests) the flag would otherwise outlive the test that set it.
  EngineReset::Register("Application", [] {
    gQuit = false;
    gFailed = false;
  });
  Log::Error(reason);
  gFailed = true;
  gQuit = true;
}

bool Application::HasFailed() { return gFailed; }
long Application::FrameCount() { return gFrames; }

int Application::Run(const CommandLine& options, const ApplicationInfo& info) {
  gQuit = false;
  gFailed = false;
  gFrames = 0;
  RuntimeConfig cfg;
  cfg.dataDir = options.dataDir;
  cfg.contentRoot = options.contentDir;
  if (!Runtime::Boot(cfg)) return 2;
  // Headless runs are tests and tools: they keep the silent device, which plays the same states.
  if (!options.headless) AudioDevice::SetOutput(AudioOutput::Speakers);

  const std::string boot = options.scene.empty() ? info.bootScene : options.scene;
  std::error_code ec;
  if (!std::filesystem::is_directory(ContentPaths::Root(), ec)) {
    // Say so, rather than list the scenes built into the program as if they were the folder's.
    Log::Error("The content folder " + ContentPaths::Root().string() +
               " does not exist (give it with --content-dir or VORN_CONTENT_DIR)");
    Runtime::Shutdown();
    return 2;
  }
  if (!SceneManager::HasScene(boot)) {
    const Result<void> checked = ContentPaths::CheckName(boot);
    Log::Error(!checked ? "The first scene name '" + Clipped(boot) + "' is refused: " + checked.ErrorText()
                       : "The first scene '" + Clipped(boot) + "' is not in " + ContentPaths::Scenes().string() +
                             "; the scenes there are: " + ListScenes());
    Runtime::Shutdown();
    return 2;
  }

  // A screenshot that cannot be written is known before the frames are played, not after.
  if (!options.screenshot.empty()) {
    const std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      Log::Error("Screenshot '" + options.screenshot + "' cannot be written: the folder " + folder.string() +
                 " does not exist");
      Runtime::Shutdown();
      return 2;
    }
  }

  std::optional<TouchScript> script;
  if (!options.script.empty()) {
    Result<TouchScript> loaded = TouchScript::Load(options.script);
    if (loaded) script = std::move(*loaded);
    if (!loaded) {
      Log::Error("Touch script: " + loaded.ErrorText());
      Runtime::Shutdown();
      return 2;
    }
  }

  std::unique_ptr<RenderDevice> device =
      options.headless ? RenderDevice::CreateHeadless(options.width, options.height)
                       : RenderDevice::CreateWindowed(info.title, options.width, options.height, true);
  if (!device) {
    // The device has logged why; one failure, one line.
    Runtime::Shutdown();
    return 2;
  }

  // The immediate GUI draws over every frame, windowed or headless (so screenshots show it).
  auto gui = std::make_unique<GuiHost>(*device);
  DesktopInput desktop;
  std::vector<int> hooks;
  hooks.push_back(FrameHooks::Add(
      FramePhase::Input,
      [&] {
        if (!options.headless) {
          // A guard may hold the close back (unsaved work); it quits later itself.
          if (!desktop.Poll(device->Width(), device->Height())) RequestClose();
        }
        if (script) script->Feed(gFrames);
      },
      FramePriority::kDeviceInput));
  hooks.push_back(FrameHooks::Add(
      FramePhase::Render,
      [&] {
        device->BeginFrame();
        RenderSystem::DrawFrame(*device);
      },
      FramePriority::kSceneDraw));

  // Loaded: services that scenes rely on start now, before the first scene opens.
  ApplicationHooks::RunLoaded();
  auto bootOp = SceneManager::LoadSceneAsync(boot);
  // The first scene is there before the first frame, so frame 0 already shows it.
  SceneManager::ProcessEndOfFrame();
  int exitCode = 0;
  auto last = std::chrono::steady_clock::now();
  while (!gQuit) {
    double dt = 1.0 / 60.0;
    if (!options.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      // A stall (window dragged, debugger) must not turn into a huge jump.
      if (dt > 0.1) dt = 0.1;
      if (gFrames == 0) dt = 1.0 / 60.0;
    }
    FrameLoop::Step(dt);
    ++gFrames;
    if (bootOp && bootOp->IsDone()) {
      if (!bootOp->Succeeded()) {
        Log::Error("The first scene '" + boot + "' could not be loaded: " + bootOp->GetError());
        exitCode = 2;
        break;
      }
      bootOp.reset();
    }
    bool lastFrame = options.frames > 0 && gFrames >= options.frames;
    if (gFailed) exitCode = 2;
    if (lastFrame || gQuit) {
      if (!options.screenshot.empty() && !device->SaveScreenshot(options.screenshot)) exitCode = 2;
    }
    device->EndFrame();
    if (lastFrame) break;
    if (!options.headless) {
      // Pace to the target rate when vsync is not limiting us.
      int fps = Time::TargetFrameRate();
      if (fps > 0) {
        double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
        double wait = 1.0 / fps - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
      }
    }
  }
  for (int id : hooks) FrameHooks::Remove(id);
  Runtime::Shutdown();
  gui.reset();
  device.reset();
  return exitCode;
}

}  // namespace engine

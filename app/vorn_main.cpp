// The `vorn` program: plays the game in a window, or runs it headless for tests and tools.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/runtime.h"
#include "engine/samples/samples.h"
#include "framework/core/basic_config.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_command_line.h"
#include "game/debug/debug_console_supporter.h"
#include "game/flow/boot_scene.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "platform/device/device_services.h"
#include "platform/screen/desktop_safe_area.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::string usage = engine::CommandLine::Usage("vorn") + "Game options:\n" + Vorn::AutoplayCommandLine::Usage();
  // The game's own options first; the engine reads what is left.
  auto autoplay = Vorn::AutoplayCommandLine::Parse(args, &error);
  auto options = autoplay ? engine::CommandLine::Parse(autoplay->rest, &error) : std::nullopt;
  if (!options) {
    std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), usage.c_str());
    return 1;
  }
  if (options->help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (autoplay->options) {
    // A headless run stops after one frame by default; an autoplay stops when its stages are done.
    if (options->headless && std::find(args.begin(), args.end(), "--frames") == args.end()) options->frames = -1;
    Vorn::Autoplay::RegisterInProgram(*autoplay->options);
  }
  if (options->debug) KQ::BasicConfig::ForceDebugMode(true);
  engine::samples::RegisterSamples();
  engine::Runtime::AddComponentRegistration(Vorn::RegisterGameComponents);
  Vorn::BootScene::RequireInBootScene();
  // The debug console starts once the application has loaded, in debug mode only.
  Vorn::DebugConsoleSupporter::RegisterOnLoaded();
  // The desktop stand-ins of the outside services, made once the data folder is known.
  engine::Runtime::AddComponentRegistration([] { Vorn::InstallServices(Vorn::MakeDesktopServices()); });
  // Device services are chosen once here; a headless run (tests, tools, CI) keeps everything
  // inside the process: no browser, no system clipboard, vibrations only recorded.
  const bool headless = options->headless;
  platform::DeviceServices services =
      headless ? platform::DeviceServices::Offline() : platform::DeviceServices::Desktop();
  // The same services at every boot (an engine reset drops the installed ones), so what they
  // recorded is still here after the run.
  engine::Runtime::AddComponentRegistration([services] { platform::DeviceServices::Install(services); });
  // The window is the screen; --safe-area makes it stand for a notched phone.
  platform::SafeAreaInsets insets;
  if (options->safeArea)
    insets = {(*options->safeArea)[0], (*options->safeArea)[1], (*options->safeArea)[2], (*options->safeArea)[3]};
  engine::Runtime::AddComponentRegistration(
      [insets] { platform::SafeAreaProvider::Install(std::make_shared<platform::DesktopSafeArea>(insets)); });
  engine::ApplicationInfo info;
  info.title = "Vorn";
  info.bootScene = "Boot";
  // The engine's shut-down ends the services (one last bounded delivery of the analytics).
  int code = engine::Application::Run(*options, info);
  if (headless) {
    const auto& records = services.vibrator->records();
    if (!records.empty()) {
      std::string line = "vorn: vibrations requested:";
      for (const auto& r : records) line += " " + std::to_string(r.milliseconds) + "ms@" + std::to_string(r.frame);
      std::fprintf(stdout, "%s\n", line.c_str());
    }
  }
  return code;
}

// The `vorn` program: plays the game in a window, or runs it headless for tests and tools.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/runtime.h"
#include "engine/samples/samples.h"
#include "game/ads/ad_network_manager.h"
#include "game/flow/boot_scene.h"
#include "game/game_components.h"
#include "platform/ads/desktop_ad_network.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = engine::CommandLine::Parse(args, &error);
  if (!options) {
    std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), engine::CommandLine::Usage("vorn").c_str());
    return 1;
  }
  if (options->help) {
    std::fputs(engine::CommandLine::Usage("vorn").c_str(), stdout);
    return 0;
  }
  engine::samples::RegisterSamples();
  engine::Runtime::AddComponentRegistration(Vorn::RegisterGameComponents);
  // The desktop's ad network, made fresh at every boot (after the engine reset has cleared the
  // previous one); a phone build hands in its SDK binding here instead.
  engine::Runtime::AddComponentRegistration(
      [] { Vorn::AdNetworkManager::Instance().SetNetwork(std::make_shared<platform::DesktopAdNetwork>()); });
  Vorn::BootScene::RequireInBootScene();
  engine::ApplicationInfo info;
  info.title = "Vorn";
  info.bootScene = "Boot";
  return engine::Application::Run(*options, info);
}

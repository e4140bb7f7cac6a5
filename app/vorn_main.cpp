// The `vorn` program: plays the game in a window, or runs it headless for tests and tools.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/runtime.h"
#include "engine/samples/samples.h"
#include "framework/core/basic_config.h"
#include "framework/network/network_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_command_line.h"
#include "game/debug/debug_console_supporter.h"
#include "game/editor/editor_components.h"
#include "game/editor/stage_editor_session.h"
#include "game/flow/boot_scene.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/served_stages.h"
#include "game/stage/stage_name.h"
#include "game/ui/game_text.h"
#include "platform/device/device_services.h"
#include "platform/screen/desktop_safe_area.h"

namespace {

constexpr const char* kEditorUsage =
    "  --editor [NAME]     open the stage editor on stage NAME of the content (a new stage without\n"
    "                      a name); see README's \"Stage editor\"\n"
    "  --seed N            seed the random stages drawn past the last one (each run logs its seed)\n"
    "  --language CODE     the language of the game's screens: en (default) or ja; the variable\n"
    "                      VORN_LANGUAGE sets it when the option is not given\n"
    "  --asset-server URL  play the stages served from URL (the root `vorn-bundle build` wrote),\n"
    "                      kept in the download cache for offline runs\n"
    "  --asset-version V   the version folder on the asset server (default: the configuration's)\n";

// `--language CODE`, taken out like --editor. Empty when not given.
bool TakeLanguageSwitch(std::vector<std::string>& args, std::string* language, std::string* error) {
  for (size_t i = 0; i < args.size();) {
    if (args[i] != "--language") {
      ++i;
      continue;
    }
    if (!language->empty() || i + 1 >= args.size() || !Vorn::GameText::IsLanguage(args[i + 1])) {
      *error = "--language takes one of en, ja, once";
      return false;
    }
    *language = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  return true;
}

// `--NAME VALUE` given at most once, taken out like --language. Empty when not given.
bool TakeValueSwitch(std::vector<std::string>& args, const std::string& name, std::string* value, std::string* error) {
  for (size_t i = 0; i < args.size();) {
    if (args[i] != name) {
      ++i;
      continue;
    }
    if (!value->empty() || i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
      *error = name + " takes one value, once";
      return false;
    }
    *value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  return true;
}

// The game's own switch, taken out before the engine reads the rest: `--editor [NAME]`.
bool TakeEditorSwitch(std::vector<std::string>& args, std::string* stageName, std::string* error) {
  bool found = false;
  for (size_t i = 0; i < args.size();) {
    if (args[i] != "--editor") {
      ++i;
      continue;
    }
    if (found) {
      *error = "--editor given twice";
      return false;
    }
    found = true;
    args.erase(args.begin() + static_cast<long>(i));
    if (i < args.size() && args[i].rfind("--", 0) != 0) {
      *stageName = args[i];
      args.erase(args.begin() + static_cast<long>(i));
      if (auto checked = Vorn::CheckStageName(*stageName); !checked) {
        *error = "--editor: " + checked.ErrorText();
        return false;
      }
    }
  }
  return found;
}

// The game's `--seed N`, taken out before the engine reads the rest.
bool TakeSeedSwitch(std::vector<std::string>& args, std::optional<uint64_t>* seed, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--seed") continue;
    if (seed->has_value()) {
      *error = "--seed given twice";
      return false;
    }
    uint64_t value = 0;
    const std::string text = i + 1 < args.size() ? args[i + 1] : std::string();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      *error = "--seed needs a whole number from 0 to 18446744073709551615";
      return false;
    }
    *seed = value;
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    --i;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::string editorStage;
  const bool editor = TakeEditorSwitch(args, &editorStage, &error);
  std::optional<uint64_t> seed;
  if (error.empty()) TakeSeedSwitch(args, &seed, &error);
  std::string language;
  if (error.empty()) TakeLanguageSwitch(args, &language, &error);
  if (language.empty()) {
    if (const char* fromEnvironment = std::getenv(Vorn::GameText::kLanguageEnvironmentVariable))
      language = fromEnvironment;
  }
  std::string assetServer, assetVersion;
  if (error.empty() && TakeValueSwitch(args, "--asset-server", &assetServer, &error) &&
      TakeValueSwitch(args, "--asset-version", &assetVersion, &error))
    if (engine::Result<void> served = Vorn::ServedStages::CheckOptions(assetServer, assetVersion); !served)
      error = served.ErrorText();
  const std::string usage =
      engine::CommandLine::Usage("vorn") + "Game options:\n" + kEditorUsage + Vorn::AutoplayCommandLine::Usage();
  // The game's own options first; the engine reads what is left.
  auto autoplay = error.empty() ? Vorn::AutoplayCommandLine::Parse(args, &error) : std::nullopt;
  engine::Result<engine::CommandLine> options = engine::Error{error};
  if (autoplay) options = engine::CommandLine::Parse(autoplay->rest);
  if (!options) {
    error = options.ErrorText();
    std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), usage.c_str());
    return 1;
  }
  if (options->help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (editor) {
    if (!options->scene.empty() || autoplay->options) {
      std::fprintf(stderr, "vorn: --editor opens its own scene; it takes no --scene and no autoplay\n");
      return 1;
    }
    options->scene = Vorn::StageEditorSession::kSceneName;
    // Set at every boot: the boot's engine reset clears the request.
    engine::Runtime::AddComponentRegistration([editorStage] { Vorn::StageEditorSession::SetRequest({editorStage}); });
  }
  if (autoplay->options) {
    // A headless run stops after one frame by default; an autoplay stops when its stages are done.
    if (options->headless && std::find(args.begin(), args.end(), "--frames") == args.end()) options->frames = -1;
    Vorn::Autoplay::RegisterInProgram(*autoplay->options);
  }
  if (options->debug) KQ::BasicConfig::ForceDebugMode(true);
  engine::samples::RegisterSamples();
  engine::Runtime::AddComponentRegistration(Vorn::RegisterGameComponents);
  engine::Runtime::AddComponentRegistration(Vorn::RegisterEditorComponents);
  // Set at every boot: the boot's engine reset draws a fresh seed otherwise.
  if (seed) engine::Runtime::AddComponentRegistration([s = *seed] { Vorn::MasterDataManager::SetRandomStageSeed(s); });
  // At every boot: the engine reset forgets the table in use.
  if (!language.empty())
    engine::Runtime::AddComponentRegistration([language] { Vorn::GameText::UseLanguage(language); });
  Vorn::BootScene::RequireInBootScene();
  if (!assetServer.empty())
    engine::Runtime::AddComponentRegistration(
        [assetServer, assetVersion] { Vorn::ServedStages::Use(assetServer, assetVersion); });
  // The debug console starts once the application has loaded, in debug mode only.
  Vorn::DebugConsoleSupporter::RegisterOnLoaded();
  // The game-server client starts with the application and idles until a command is played.
  KQ::Network::NetworkManager::RegisterOnLoaded();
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
      // A long run (an autoplay of many stages) asks for thousands: the first ones and a count.
      constexpr size_t kShown = 40;
      // Appended piece by piece: `" " + std::to_string(...)` trips a false -Wrestrict in GCC 12 at -O2.
      for (size_t i = 0; i < records.size() && i < kShown; ++i) {
        line += ' ';
        line += std::to_string(records[i].milliseconds);
        line += "ms@";
        line += std::to_string(records[i].frame);
      }
      if (records.size() > kShown) {
        line += " ... and ";
        line += std::to_string(records.size() - kShown);
        line += " more (";
        line += std::to_string(records.size());
        line += " in all)";
      }
      std::fprintf(stdout, "%s\n", line.c_str());
    }
  }
  return code;
}

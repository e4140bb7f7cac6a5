// vorn-net: one command of the game-server client, run through the real request manager in a
// headless engine loop, with the answer and the session printed as JSON (secrets masked).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "framework/core/enum_names.h"
#include "framework/network/api_commands.h"
#include "framework/network/network_manager.h"
#include "platform/device/device_services.h"

namespace {

using namespace KQ::Network;
using Json = nlohmann::ordered_json;

// Boots a headless engine, points the network manager at a server, plays one command and prints
// the outcome with the session as JSON. The order in main matters: the key goes into the
// environment before the configuration is loaded, the device services are registered before the
// boot, and the configuration is set before the manager starts. The network commands are driven by
// stepping engine frames until a callback reports an outcome or a time limit passes. The logout
// and state commands need no such loop and print the session at once.
constexpr const char* kUsage =
    "usage: vorn-net [--server URL] [--initial-key KEY] [--data-dir DIR] "
    "gate-open | entry | login | logout | state\n"
    "  --server URL       http(s)://host[:port]/ of the game server; connects whatever the\n"
    "                     configuration's isConnectServer says\n"
    "  --initial-key KEY  the initial shared key (else VORN_NETWORK_INITIAL_SHARED_KEY, else the\n"
    "                     configuration's); a key on a command line is visible to other users\n"
    "  --data-dir DIR     where the account record is kept (else the engine's data folder)\n"
    "exit codes: 0 done, 1 the command failed (its error is printed), 2 bad use or set-up\n";

struct Options {
  std::optional<std::string> server;
  std::optional<std::string> initialKey;
  std::string dataDir;
  std::string command;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vorn-net: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Returns nothing and fills problem on bad input. Options and the command may come in any order,
// an option given twice keeps its last value, and exactly one command is required.
std::optional<Options> Parse(int argc, char** argv, std::string* problem) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's index on to the value, so the value is not read again as an argument of its
    // own.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--server" || arg == "--initial-key" || arg == "--data-dir") {
      auto v = value();
      if (!v) {
        *problem = arg + " needs a value";
        return std::nullopt;
      }
      if (arg == "--server") o.server = *v;
      if (arg == "--initial-key") o.initialKey = *v;
      if (arg == "--data-dir") o.dataDir = *v;
    } else if (arg == "gate-open" || arg == "entry" || arg == "login" || arg == "logout" || arg == "state") {
      if (!o.command.empty()) {
        *problem = "one command only";
        return std::nullopt;
      }
      o.command = arg;
    } else {
      // Never echo an argument: it may be a mistyped key.
      *problem = "unknown argument (number " + std::to_string(i) + ")";
      return std::nullopt;
    }
  }
  if (o.command.empty()) {
    *problem = "no command";
    return std::nullopt;
  }
  return o;
}

// "http://host[:port][/]" → protocol and host, after the configuration's own host check.
std::optional<std::pair<ProtocolType, std::string>> ParseServer(const std::string& url, std::string* problem) {
  ProtocolType protocol;
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    protocol = ProtocolType::Http;
    rest = url.substr(7);
  } else if (url.rfind("https://", 0) == 0) {
    protocol = ProtocolType::Https;
    rest = url.substr(8);
  } else {
    *problem = "--server must start with http:// or https://";
    return std::nullopt;
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (std::string why = NetworkConfig::HostNameProblem(rest); !why.empty()) {
    *problem = "--server's host " + why;
    return std::nullopt;
  }
  return std::make_pair(protocol, rest);
}

// The names that Mask hides wherever they occur as keys of nested objects; a new secret field in
// an answer has to be added here.
bool IsSecretKey(const std::string& key) {
  return key == "uid" || key == "pwd" || key == "sessionid" || key == "shared_key";
}

// Secrets are printed as "***" when set, so the output shows that they came without showing them.
void Mask(Json& json) {
  // Ends the recursion at plain values, so the caller can pass every member without looking at its
  // type.
  if (!json.is_object()) return;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (IsSecretKey(it.key()) && it.value().is_string())
      it.value() = it.value().get<std::string>().empty() ? "" : "***";
    else
      Mask(it.value());
  }
}

// Works before a session exists as well: without a manager or its activity, hasSession is false
// and the timestamp 0. The session id is reported only as present or absent.
Json SessionState() {
  Json state = Json::object();
  NetworkManager* manager = NetworkManager::Instance();
  const NetworkActivity* activity = manager ? manager->Activity() : nullptr;
  state["baseApiUrl"] = NetworkManager::BaseApiUrl();
  state["hasSession"] = activity != nullptr && !activity->SessionId().empty();
  state["timestamp"] = activity ? activity->TimeStamp() : 0;
  state["uuid"] = NetworkManager::SaveData().UUID();
  state["isEntry"] = NetworkManager::IsEntry();
  return state;
}

// Plays a command to its end and returns the exit code. There are four outcomes: an error from the
// callback, no outcome within limitSeconds, an answer, or an end without an answer. The first two
// put an "error" member into the output.
template <class C>
int RunCommand(const std::shared_ptr<C>& command, double limitSeconds) {
  bool done = false;
  std::optional<NetworkException> error;
  command->Play([&] { done = true; },
                [&](const NetworkException& e) {
                  error = e;
                  done = true;
                });
  // A critical event only ends the wait. It stores no error of its own, so the output then depends
  // on what the command holds.
  command->SetCriticalEvent([&] { done = true; });
  // The steady clock keeps the limit right when the system time is changed during the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // Nothing else drives the engine here. Each round advances engine time by a sixtieth of a
    // second but sleeps for only about a millisecond, so engine time can run ahead of the real
    // time that the limit is measured in.
    engine::FrameLoop::Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Json out = Json::object();
  out["command"] = command->ApiName();
  if (error) {
    out["error"] = {{"level", KQ::EnumName(error->GetErrorLevel())},
                    {"type", KQ::EnumName(error->GetClientErrorType())},
                    {"id", error->ErrorId()},
                    {"message", error->Message()}};
  } else if (!done) {
    // Has the same members as a real error, so a reader of the output needs no special case for a
    // timeout.
    out["error"] = {{"level", "None"}, {"type", "None"}, {"id", -1}, {"message", "no outcome in time"}};
  } else if (command->Response()) {
    Json response = KQ::FieldsToJson(*command->Response());
    // Must come before the response is copied into the output, which is printed as it stands.
    Mask(response);
    out["response"] = response;
  } else {
    out["response"] = nullptr;  // offline: no traffic, no answer
  }
  // Read after the command has ended, so it shows what the command changed.
  out["session"] = SessionState();
  std::printf("%s\n", out.dump(2).c_str());
  // The exit code follows from the printed JSON, so the two cannot disagree.
  return out.contains("error") ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string problem;
  auto options = Parse(argc, argv, &problem);
  if (!options) return Usage(problem);
  // The flag wins over the environment, which the configuration reads.
  if (options->initialKey)
    ::setenv(NetworkConfig::InitialSharedKeyEnvironmentVariable, options->initialKey->c_str(), 1);
  std::optional<std::pair<ProtocolType, std::string>> server;
  // Parsed before the boot, so a bad URL can return without shutting an engine down.
  if (options->server) {
    server = ParseServer(*options->server, &problem);
    if (!server) return Usage(problem);
  }

  // Registrations are carried out during the boot, so this one has to be in place before it.
  engine::Runtime::AddComponentRegistration(
      [] { platform::DeviceServices::Install(platform::DeviceServices::Offline()); });
  engine::RuntimeConfig runtime;
  runtime.dataDir = options->dataDir;
  if (!engine::Runtime::Boot(runtime)) return 2;

  // From here on the engine is running, and each way out of main has to call Shutdown first.
  auto loaded = NetworkConfig::Load();
  if (!loaded) {
    std::fprintf(stderr, "vorn-net: %s\n", loaded.GetError().message.c_str());
    engine::Runtime::Shutdown();
    return 2;
  }
  const NetworkConfig& asset = **loaded;
  std::shared_ptr<const NetworkConfig> config = *loaded;
  if (server) {
    auto key = asset.InitialSharedKey();
    std::vector<NetworkConfig::NetworkTypeSettings> settings{
        {asset.Type(), server->first, server->second, key ? *key : std::string()}};
    // Replaces only the connection switch, the protocol and the host; type, key, timeout and retry
    // count are carried over from the loaded configuration. The leading true is what makes
    // --server connect whatever that configuration says.
    config = std::make_shared<NetworkConfig>(true, asset.Type(), std::move(settings), asset.TimeoutSeconds(),
                                             asset.RetryCount());
  }
  // The manager must have its configuration before it starts, and the lines below rely on the
  // instance being there.
  NetworkManager::SetConfig(config);
  NetworkManager::OnInitializeLoad();

  const double timeout = NetworkManager::Instance()->TimeoutSeconds();
  // Allows the first attempt and each retry its full timeout, plus 5 seconds. A timeout of 10 with
  // 2 retries gives 10 * 3 + 5 = 35 seconds. A negative retry count is treated as 0, so one
  // attempt still gets its 15.
  const double limit = timeout * (std::max(config->RetryCount(), 0) + 1) + 5.0;
  int code = 0;
  if (options->command == "gate-open") {
    code = RunCommand(std::make_shared<GateOpen>(), limit);
  } else if (options->command == "entry") {
    code = RunCommand(std::make_shared<UserEntry>(), limit);
  } else if (options->command == "login") {
    code = RunCommand(std::make_shared<UserLogin>(), limit);
  } else {
    // Logging out comes before SessionState is called, so the output shows the session as it is
    // afterwards. The state command skips this and changes nothing.
    if (options->command == "logout") NetworkManager::LogOut();
    Json out = {{"command", options->command}, {"session", SessionState()}};
    std::printf("%s\n", out.dump(2).c_str());
  }
  engine::Runtime::Shutdown();
  return code;
}

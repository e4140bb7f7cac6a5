// 1,000 commands in sequence through the request manager against vorn-devserver on 127.0.0.1:
// commands per second, client CPU per command, and resident memory before and after.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "framework/network/api_commands.h"
#include "framework/network/network_manager.h"
#include "tests/framework/network/dev_server_process.h"

namespace {

using namespace KQ::Network;

const std::string kInitialKey = "bench-initial-key-0123456789abcdef-XYZ";

double ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays one command and steps frames until it ends (bounded by real time).
bool RunOne(const std::shared_ptr<CommandBase>& command, long* frames = nullptr) {
  bool done = false, ok = false;
  command->Play([&] { done = ok = true; }, [&](const NetworkException&) { done = true; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    engine::FrameLoop::Step(1.0 / 60.0);
    if (frames) ++*frames;
    // A phone's frame leaves the thread idle between frames too; here only briefly.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return ok;
}

void BM_ThousandCommandsInSequence(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("vorn-net-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    wire_test::DevServerProcess server((dir / "dev.sqlite3").string(), kInitialKey, {});
    if (server.Port() <= 0) {
      state.SkipWithError("vorn-devserver did not start");
      break;
    }
    engine::RuntimeConfig runtime;
    runtime.dataDir = dir / "data";
    engine::Runtime::Boot(runtime);
    NetworkManager::SetConfig(std::make_shared<NetworkConfig>(
        true, NetworkType::VM,
        std::vector<NetworkConfig::NetworkTypeSettings>{
            {NetworkType::VM, ProtocolType::Http, "127.0.0.1:" + std::to_string(server.Port()), kInitialKey}},
        5.0f, 0));
    NetworkManager::OnInitializeLoad();
    RunOne(std::make_shared<GateOpen>());  // warm: connection, session
    RunOne(std::make_shared<UserEntry>());
    const double rssBefore = ResidentKiB();
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    long frames = 0;
    constexpr int kCommands = 1000;
    for (int i = 0; i < kCommands; ++i) {
      std::shared_ptr<CommandBase> command;
      if (state.range(0) == 1 || i % 2 == 0)
        command = std::make_shared<GateOpen>();
      else
        command = std::make_shared<UserLogin>();
      if (!RunOne(command, &frames)) ++failures;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuBefore;
    const double rssAfter = ResidentKiB();
    state.counters["commands_per_s"] = kCommands / seconds;
    state.counters["client_cpu_us_per_command"] = cpu * 1e6 / kCommands;
    state.counters["rss_before_KiB"] = rssBefore;
    state.counters["rss_after_KiB"] = rssAfter;
    state.counters["failures"] = failures;
    state.counters["frames_per_command"] = static_cast<double>(frames) / kCommands;
    engine::Runtime::Shutdown();
  }
  std::filesystem::remove_all(dir);
}
// Arg 0: gate/open and user/login in turn; 1: gate/open only (no account check on the server).
BENCHMARK(BM_ThousandCommandsInSequence)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// The HTTP agent's cost: many small GETs from the local nginx, and the per-frame poll.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "engine/net/http_agent.h"
#include "engine/net/http_client.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace {

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// 1,000 GETs of a 100-byte file, 8 in flight at any time, on one agent.
void BM_NginxGets1000With8InFlight(benchmark::State& state) {
  testing_support::TempDir tree;
  std::ofstream(tree.path() / "small.txt") << std::string(100, 'x');
  testing_support::NginxServer nginx(tree.path());
  engine::HttpRequest request;
  request.url = nginx.Url("/small.txt");
  constexpr int kTotal = 1000, kInFlight = 8;
  double cpu = 0;
  int failures = 0;
  for (auto _ : state) {
    engine::HttpAgent agent;
    std::vector<engine::HttpTransferPtr> running;
    int started = 0, finished = 0;
    const double cpuStart = ProcessCpuSeconds();
    while (finished < kTotal) {
      while (started < kTotal && static_cast<int>(running.size()) < kInFlight) {
        running.push_back(agent.Start(request));
        ++started;
      }
      agent.Poll();
      std::erase_if(running, [&](const engine::HttpTransferPtr& t) {
        if (!t->IsDone()) return false;
        failures += !t->Response().IsSuccess();
        ++finished;
        return true;
      });
      if (finished < kTotal) agent.Wait(std::chrono::milliseconds(1));
    }
    cpu += ProcessCpuSeconds() - cpuStart;
  }
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(kTotal) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["cpu_us/req"] = cpu * 1e6 / (static_cast<double>(kTotal) * state.iterations());
  state.counters["failures"] = failures;
}
BENCHMARK(BM_NginxGets1000With8InFlight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A listener that never accepts: connections sit in its backlog, so transfers stay in flight.
class Sink {
 public:
  Sink() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 128);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Sink() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The frame hook's work: HttpClient::Poll with `n` transfers waiting for an answer.
void BM_FramePoll(benchmark::State& state) {
  Sink sink;
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::HttpTransferPtr> transfers;
  engine::HttpRequest request;
  request.url = sink.Url();
  request.stallTimeout = std::chrono::milliseconds(0);
  engine::HttpClient::Send(request)->Cancel();  // the agent exists, as after any first request
  for (int i = 0; i < n; ++i) transfers.push_back(engine::HttpClient::Send(request));
  for (int i = 0; i < 20; ++i) engine::HttpClient::Poll();  // past connecting
  for (auto _ : state) engine::HttpClient::Poll();
  state.counters["in_flight"] = static_cast<double>(engine::HttpClient::InFlight());
  engine::HttpClient::CancelAll();
}
BENCHMARK(BM_FramePoll)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

// DevServerProcess over posix_spawn, a pipe and poll, every wait bounded.
#include "tests/framework/network/dev_server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace wire_test {
namespace {

constexpr int kStartSeconds = 10;
constexpr int kStopMilliseconds = 5000;

}  // namespace

DevServerProcess::DevServerProcess(const std::string& dbPath, const std::string& initialKey,
                                   const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  std::vector<std::string> argvText{VORN_DEVSERVER_PROGRAM, "--port", "0", "--db", dbPath};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The key travels in the environment, as the README advises, never on the command line.
  std::vector<std::string> envText{"VORN_NETWORK_INITIAL_SHARED_KEY=" + initialKey};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("VORN_NETWORK_INITIAL_SHARED_KEY=", 0) != 0) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    pid_ = -1;
    close(pipeFds[0]);
    return;
  }
  out_ = pipeFds[0];
  reader_ = std::thread([this] { Read(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      if (!lines_.empty()) {
        const std::string& first = lines_.front();
        const size_t colon = first.rfind(':');
        if (first.rfind("listening on ", 0) == 0 && colon != std::string::npos)
          port_ = std::stoi(first.substr(colon + 1));
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

DevServerProcess::~DevServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int waited = 0; waited < kStopMilliseconds && !reaped; waited += 10) {
      reaped = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!reaped) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  // The child's end of the pipe is closed now, so the reader sees the end of the stream.
  if (reader_.joinable()) reader_.join();
  if (out_ >= 0) close(out_);
}

std::vector<std::string> DevServerProcess::Lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> DevServerProcess::WaitForLines(size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::vector<std::string> lines = Lines();
    if (lines.size() >= count || std::chrono::steady_clock::now() >= deadline) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void DevServerProcess::Read() {
  char buf[4096];
  for (;;) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) < 0) return;
    if (p.revents == 0) continue;
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return;
    std::lock_guard lock(mutex_);
    pending_.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, nl));
      pending_.erase(0, nl + 1);
    }
  }
}

}  // namespace wire_test

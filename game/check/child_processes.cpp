// RunChildren over posix_spawn, pipes and poll.
#include "game/check/child_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace Vorn {
namespace {

struct Running {
  size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
};

// Starts one child with its standard output on a new pipe; pid -1 when it could not start.
Running Start(size_t index, const std::vector<std::string>& argv) {
  Running r;
  r.index = index;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  r.pid = pid;
  r.fd = fds[0];
  return r;
}

int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::vector<ChildResult> RunChildren(const std::vector<std::vector<std::string>>& commands, int jobs) {
  std::vector<ChildResult> results(commands.size());
  std::vector<Running> running;
  size_t next = 0;
  if (jobs < 1) jobs = 1;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
      Running r = Start(next, commands[next]);
      if (r.pid < 0) {
        results[next].exitCode = -1;
        results[next].output.clear();
      } else {
        running.push_back(r);
      }
      ++next;
    }
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Read what is there; a pipe at its end means that child is done writing: reap it.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0) {
        results[running[i].index].output.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(running[i].fd);
      results[running[i].index].exitCode = Reap(running[i].pid);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Only after poll itself failed: end the rest rather than leave them behind.
  for (const Running& r : running) {
    kill(r.pid, SIGTERM);
    close(r.fd);
    results[r.index].exitCode = Reap(r.pid);
  }
  return results;
}

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

std::string SelfExecutable() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace Vorn

// DesktopProcesses: posix_spawn with fixed argument vectors, pipes and poll, waitpid, /proc/self.
#include "platform/process/desktop_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

// Runs child programs and collects what they leave, and reads a few figures about the running
// process. RunAll and Start turn an argument vector into a child through posix_spawn, passing on
// our environment; RunForked copies the process itself instead. RunAll and RunForked read a pipe
// to its end before Reap turns the wait status into an exit code. Start returns at once and leaves
// the pid to a DesktopChild, which reaps it. A child can be reaped just once, so whoever reaps it
// must forget or cache the pid's result.
extern char** environ;

namespace platform {
namespace {

// A started child of RunAll: `index` is its place in `commands` and in the results, `fd` the read
// end of its pipe, which stays open until RunAll reaps the child.
struct Running {
  size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
};

// The pointers lead into the caller's strings, so `argv` must outlive the returned vector. The
// closing null marks the end for posix_spawn.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// Starts one child with its standard output on a new pipe; pid -1 when it could not start.
Running StartPiped(size_t index, const std::vector<std::string>& argv) {
  Running r;
  r.index = index;
  if (argv.empty()) return r;
  int fds[2];
  // Close-on-exec keeps both ends out of the other children: a sibling holding this write end
  // would keep the pipe from reaching its end. The dup2 below gives the child a standard output
  // without that flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> args = Argv(argv);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy; while ours stayed open, reading would never meet the end of the
  // pipe.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  r.pid = pid;
  r.fd = fds[0];
  return r;
}

// An exit with 3 gives 3; an end by SIGTERM (15) gives 128 + 15 = 143.
int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return ExitCode(status);
}

class DesktopChild final : public ChildProcess {
 public:
  explicit DesktopChild(pid_t pid) : pid_(pid) {}
  ~DesktopChild() override {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (exit_) return;
    ::kill(pid_, SIGTERM);
    Reap(pid_);
  }

  std::optional<int> Poll() override { return Collect(false); }
  // The dereference holds because a blocking waitpid never returns 0, the one case in which
  // Collect gives nullopt.
  int Wait() override { return *Collect(true); }

 private:
  std::optional<int> Collect(bool block) {
    // The kernel gives the status out once; later calls answer from this copy.
    if (exit_) return exit_;
    int status = 0;
    pid_t r = 0;
    do {
      r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return std::nullopt;
    exit_ = r < 0 ? -1 : ExitCode(status);
    return exit_;
  }

  pid_t pid_;
  std::optional<int> exit_;
};

}  // namespace

std::vector<ChildResult> DesktopProcesses::RunAll(const std::vector<std::vector<std::string>>& commands, int jobs) {
  std::vector<ChildResult> results(commands.size());
  std::vector<Running> running;
  size_t next = 0;
  // With no slot, nothing would ever start and the loop below would spin.
  if (jobs < 1) jobs = 1;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
      Running r = StartPiped(next, commands[next]);
      if (r.pid < 0) {
        results[next].exitCode = -1;
        results[next].output.clear();
      } else {
        running.push_back(r);
      }
      ++next;
    }
    // Every remaining command failed to start. Polling no descriptors without a timeout would
    // block, so go back and let the loop end.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      // Leaves the outer loop; commands not yet started keep the default exit code -1 and empty
      // output.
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
      // Going from the back keeps `fds` and `running` in step: erasing 1 of 0..2 moves only entry
      // 2, already handled, and entry 0 still matches.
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

ChildResult DesktopProcesses::RunForked(const std::function<std::string()>& work) {
  ChildResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  std::fflush(nullptr);  // nothing buffered is written twice, once by each copy
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    const std::string text = work();
    // A write may take only part of the text, so go on from `done`; an empty text skips the loop
    // and still exits with 0.
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  char buf[4096];
  // Drain the pipe before reaping: a text larger than the pipe holds would block the copy in write
  // while we waited for it to end.
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      result.output.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(fds[0]);
  result.exitCode = Reap(pid);
  return result;
}

engine::Result<std::unique_ptr<ChildProcess>> DesktopProcesses::Start(const std::vector<std::string>& argv,
                                                                      const std::filesystem::path& outputFile) {
  if (argv.empty()) return engine::Error{"no program to start"};
  std::vector<char*> args = Argv(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number rather than setting errno.
  if (rc != 0) return engine::Error{std::strerror(rc)};
  return std::unique_ptr<ChildProcess>(std::make_unique<DesktopChild>(pid));
}

int DesktopProcesses::AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than cpu_set_t; the count of online processors
  // then stands in.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

std::filesystem::path DesktopProcesses::SelfExecutable() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

int64_t DesktopProcesses::ParseResidentMemoryKb(std::string_view text) {
  constexpr std::string_view kKey = "VmRSS:";
  size_t at = 0;
  while (at < text.size()) {
    // Without a final newline find gives npos, which min turns into the text's end; `at` then
    // passes the size and the loop stops.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // from_chars skips no blanks, hence the loop above, and stops at the first non-digit:
    // "VmRSS:\t  5124 kB" gives 5124. A number too large for int64_t gives -1.
    int64_t kb = -1;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    if (ec != std::errc() || ptr == line.data()) return -1;
    return kb;
  }
  return -1;
}

int64_t DesktopProcesses::ResidentMemoryKb() {
  // The status file is a few kB; reading at most 64 kB keeps a strange /proc from costing more.
  constexpr size_t kCap = 64 * 1024;
  std::ifstream in("/proc/self/status", std::ios::binary);
  if (!in) return -1;
  std::string text(kCap, '\0');
  // A file shorter than the cap sets the stream's fail bit, so gcount, not the stream's state,
  // tells how much arrived.
  in.read(text.data(), static_cast<std::streamsize>(kCap));
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseResidentMemoryKb(text);
}

Processes& SystemProcesses() {
  static DesktopProcesses processes;
  return processes;
}

}  // namespace platform

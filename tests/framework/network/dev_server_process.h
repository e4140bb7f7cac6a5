// vorn-devserver as a child process of a test: started on a free port of 127.0.0.1, its log
// lines collected, stopped (and reaped) by the destructor.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wire_test {

/// The initial shared key the tests give the server and their clients.
inline const std::string kInitialKey = "dev-initial-key-0123456789abcdef-XYZ";

class DevServerProcess {
 public:
  /// Starts the server with `args` (after --port 0 --db <scratch>) and the initial key in its
  /// environment; waits up to 10 s for its "listening on" line. Port() is -1 when it failed.
  DevServerProcess(const std::string& dbPath, const std::string& initialKey, const std::vector<std::string>& args);
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  int Port() const { return port_; }
  /// The log lines printed so far, the "listening on" line first.
  std::vector<std::string> Lines();
  /// The lines once there are at least `count` (the pipe is read on a thread of its own), or
  /// what there is after 5 s.
  std::vector<std::string> WaitForLines(size_t count);

 private:
  void Read();
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::string pending_;
  std::vector<std::string> lines_;
};

}  // namespace wire_test

// Debian's nginx as a child process serving a static tree on a free port of 127.0.0.1.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testing_support {

/// Starts `nginx -p <temp> -c <temp>/nginx.conf -e <temp>/error.log` in the foreground (daemon
/// off, no master: one process that never changes user, so it reads the test's tree as the test
/// runs), serving `root`. Construction waits until it accepts connections; destruction stops it
/// and waits for it. Throws std::runtime_error (with nginx's error log) when it cannot start.
class NginxServer {
 public:
  explicit NginxServer(std::filesystem::path root);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  /// The access log's lines of every request answered so far ("<method> <path> <status> <bytes
  /// sent>" each); waits (at most about 2 s) until the last of them is written.
  std::vector<std::string> AccessLog() const;
  /// The generated configuration, for starting the same server by hand.
  std::filesystem::path ConfigFile() const { return dir_.path() / "nginx.conf"; }

 private:
  bool TryStart();
  void Stop();

  std::filesystem::path root_;
  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  mutable int markers_ = 0;
};

/// The nginx program: $VORN_NGINX, else /usr/sbin/nginx, else nginx on the PATH.
std::string NginxProgram();

}  // namespace testing_support

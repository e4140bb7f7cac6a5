// NginxServer: configuration, start (retried on a port taken meanwhile), readiness and stop.
#include "tests/support/nginx_server.h"

#include "engine/net/http_agent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

using std::chrono::milliseconds;

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string NginxProgram() {
  if (const char* env = std::getenv("VORN_NGINX"); env && *env) return env;
  if (::access("/usr/sbin/nginx", X_OK) == 0) return "/usr/sbin/nginx";
  return "nginx";
}

NginxServer::NginxServer(std::filesystem::path root) : root_(std::filesystem::absolute(std::move(root))) {
  // The port is free when chosen but another process may take it before nginx binds: try again.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (TryStart()) return;
  throw std::runtime_error("nginx did not start: " + ReadText(dir_.path() / "error.log"));
}

NginxServer::~NginxServer() { Stop(); }

bool NginxServer::TryStart() {
  port_ = FreePort();
  const std::filesystem::path d = dir_.path();
  std::ofstream conf(ConfigFile(), std::ios::trunc);
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
       << "pid " << (d / "nginx.pid").string() << ";\n"
       << "error_log " << (d / "error.log").string() << " warn;\n"
       << "events { worker_connections 512; }\n"
       << "http {\n"
       << "  types { text/html html; text/plain txt; application/json json; image/png png; image/jpeg jpg;"
       << " application/zip zip; }\n"
       << "  default_type application/octet-stream;\n"
       << "  log_format tests '$request_method $uri $status $body_bytes_sent';\n"
       << "  access_log " << (d / "access.log").string() << " tests;\n"
       << "  client_body_temp_path " << (d / "client_body").string() << ";\n"
       << "  proxy_temp_path " << (d / "proxy").string() << ";\n"
       << "  fastcgi_temp_path " << (d / "fastcgi").string() << ";\n"
       << "  uwsgi_temp_path " << (d / "uwsgi").string() << ";\n"
       << "  scgi_temp_path " << (d / "scgi").string() << ";\n"
       << "  keepalive_requests 10000;\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root_.string() << ";\n  }\n"
       << "}\n";
  conf.close();

  const std::string program = NginxProgram();
  const std::string prefix = d.string() + "/", config = ConfigFile().string(), errors = (d / "error.log").string();
  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    const char* argv[] = {program.c_str(), "-p", prefix.c_str(), "-c", config.c_str(), "-e", errors.c_str(), nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  // Ready when it accepts; bounded to five seconds.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    if (Accepts(port_)) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  Stop();
  return false;
}

void NginxServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);  // fast shutdown
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string NginxServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> NginxServer::AccessLog() const {
  // nginx writes a request's line after the answer has gone out, so a test that reads the log
  // right after its last answer can miss that line. One process serves every request in turn: once
  // the line of a marker request of our own shows, every earlier line has been written.
  const std::string marker = "/.access-log-marker-" + std::to_string(++markers_);
  engine::HttpRequest r;
  r.url = Url(marker);
  r.totalTimeout = milliseconds(2000);
  (void)engine::SendHttpBlocking(r);
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 200; ++attempt) {
    lines.clear();
    bool seen = false;
    std::ifstream in(dir_.path() / "access.log");
    for (std::string line; std::getline(in, line);) {
      if (line.find(" /.access-log-marker-") != std::string::npos) {
        seen = seen || line.find(marker + " ") != std::string::npos;
        continue;
      }
      lines.push_back(line);
    }
    if (seen) break;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return lines;
}

}  // namespace testing_support

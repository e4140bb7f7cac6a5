// FaultServer over cpp-httplib, with a small socket listener for faults below HTTP.
#include "tests/support/fault_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tests/support/test_ca.h"

namespace testing_support {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Lookup(const std::vector<std::pair<std::string, std::string>>& list, const std::string& name) {
  for (const auto& [k, v] : list)
    if (SameNoCase(k, name)) return v;
  return {};
}

constexpr const char* kErrorPage = "<html><body><h1>Error</h1><p>The server says no.</p></body></html>";

// Reads one request (head and a Content-Length body) within two seconds; empty on failure.
std::string ReadRequest(int fd) {
  std::string data;
  const auto deadline = Clock::now() + milliseconds(2000);
  size_t needed = std::string::npos;
  char buffer[4096];
  while (Clock::now() < deadline && data.size() < (1u << 20)) {
    if (needed != std::string::npos && data.size() >= needed) return data;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    data.append(buffer, static_cast<size_t>(n));
    const size_t end = data.find("\r\n\r\n");
    if (end != std::string::npos && needed == std::string::npos) {
      size_t length = 0;
      std::string head = data.substr(0, end);
      std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
      if (size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
        length = std::stoul(head.substr(at + 17));
      needed = end + 4 + length;
    }
  }
  return {};
}

void SendAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string TestRequest::Header(const std::string& name) const { return Lookup(headers, name); }
std::string TestRequest::Param(const std::string& name) const { return Lookup(params, name); }

FaultServer::FaultServer(const TestCa* tls) : tls_(tls != nullptr) {
  if (tls)
    server_ = std::make_unique<httplib::SSLServer>(tls->CertFile().c_str(), tls->KeyFile().c_str());
  else
    server_ = std::make_unique<httplib::Server>();
  if (!server_->is_valid()) throw std::runtime_error("fault server: cannot set up the listener");
  auto handler = [this](const httplib::Request& q, httplib::Response& r) { Dispatch(&q, &r); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->Patch(".*", handler);
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(5, 0);
  // A client's idle kept-alive connection must not hold the server's stop for long.
  server_->set_keep_alive_timeout(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fault server: cannot bind 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(milliseconds(1));

  rawFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (rawFd_ < 0 || ::bind(rawFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(rawFd_, 16) != 0 ||
      ::getsockname(rawFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("fault server: cannot open the raw listener");
  rawPort_ = ntohs(addr.sin_port);
  rawThread_ = std::thread([this] { RunRaw(); });
}

FaultServer::~FaultServer() {
  stopping_ = true;
  Release();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  if (rawThread_.joinable()) rawThread_.join();
  if (rawFd_ >= 0) ::close(rawFd_);
}

std::string FaultServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https://" : "http://") + HostPort() + path;
}
std::string FaultServer::RawUrl(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(rawPort_) + path;
}
std::string FaultServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

void FaultServer::Route(const std::string& method, const std::string& path, TestHandler handler) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] = std::move(handler);
}

void FaultServer::Release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

bool FaultServer::Hold(milliseconds d) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, d, [&] { return released_ || stopping_.load(); });
}

void FaultServer::Dispatch(const void* rawRequest, void* rawResponse) {
  const auto& q = *static_cast<const httplib::Request*>(rawRequest);
  auto& r = *static_cast<httplib::Response*>(rawResponse);
  ++requests_;
  TestHandler custom;
  {
    std::lock_guard lock(mutex_);
    if (auto it = routes_.find({q.method, q.path}); it != routes_.end()) custom = it->second;
  }
  if (custom) {
    TestRequest t{q.method, q.path, q.body, {}, {}};
    for (const auto& [k, v] : q.headers) t.headers.emplace_back(k, v);
    for (const auto& [k, v] : q.params) t.params.emplace_back(k, v);
    TestReply reply = custom(t);
    if (reply.delay.count() > 0) Hold(reply.delay);
    r.status = reply.status;
    if (!reply.body.empty()) r.set_content(reply.body, reply.contentType.c_str());
    return;
  }
  if (q.path == "/ok") {
    r.set_header("X-Test", "yes");
    r.set_content("hello", "text/plain");
  } else if (q.path == "/status/404" || q.path == "/status/500") {
    r.status = q.path == "/status/404" ? 404 : 500;
    r.set_content(kErrorPage, "text/html");
  } else if (q.path == "/stall") {
    r.set_content_provider(100, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) return sink.write(std::string(50, 's').data(), 50);
      Hold(milliseconds(20000));
      return false;  // the promised rest never comes
    });
  } else if (q.path == "/trickle" || q.path == "/bytes") {
    const bool trickle = q.path == "/trickle";
    const size_t n = std::stoul(
        q.get_param_value(trickle ? "bytes" : "n").empty() ? "0" : q.get_param_value(trickle ? "bytes" : "n"));
    const long ms = trickle ? std::stol(q.get_param_value("ms").empty() ? "0" : q.get_param_value("ms")) : 0;
    r.set_content_provider(n, "application/octet-stream",
                           [this, n, ms](size_t offset, size_t, httplib::DataSink& sink) {
                             if (ms > 0 && !Hold(milliseconds(ms)) && stopping_) return false;
                             const size_t chunk = ms > 0 ? 1 : std::min<size_t>(n - offset, 1 << 16);
                             return sink.write(std::string(chunk, 'x').data(), chunk);
                           });
  } else if (q.path == "/redirect") {
    r.set_redirect(q.get_param_value("to"), 302);
  } else {
    r.status = 404;
    r.set_content(kErrorPage, "text/html");
  }
}

void FaultServer::RunRaw() {
  while (!stopping_) {
    pollfd p{rawFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(rawFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const std::string request = ReadRequest(fd);
    const size_t space = request.find(' ');
    const std::string path =
        space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    if (path == "/echo") {
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      std::to_string(request.size()) + "\r\n\r\n" + request);
    } else if (path == "/short") {
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: 1000\r\n\r\n" +
                      std::string(10, 'x'));
    } else if (path == "/reset") {
      // A zero linger time turns close into a reset.
      linger l{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else {
      SendAll(fd, "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    }
    ::close(fd);
  }
}

}  // namespace testing_support
